// The cash register's own dialogs: the opening (and, later, the closing).
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': {
    cashier: {
      abrir: {
        titulo: 'Abrir Caixa',
        consultando: 'Consultando a situação do caixa no servidor…',
        jaAbertoDescricao: 'Aberto por {{operador}}. Não é possível abrir outro.',
        jaAbertoAviso: 'O servidor já tem o caixa #{{id}} aberto para este terminal. Sincronize para trazê-lo.',
        sincronizar: 'Sincronizar',
        sincronizando: 'Sincronizando dados…',
        herdarDescricao: 'Confira o saldo de abertura — é o que ficou no último fechamento — e confirme.',
        saldoHerdado: 'Saldo de abertura (último fechamento)',
        saldoHerdadoDica: 'Saldo do último fechamento, conforme o servidor.',
        pedirDescricao: 'Informe o dinheiro que está na gaveta para começar.',
        saldoInformado: 'Saldo de abertura (fundo de troco)',
        semConexao: 'Sem conexão: usando o que este terminal tem.',
        confirmar: 'Abrir Caixa',
        abrindo: 'Abrindo…',
        aberto: 'Caixa aberto.',
        erro: 'Não foi possível abrir o caixa.',
      },
    },
  },
  es: {
    cashier: {
      abrir: {
        titulo: 'Abrir caja',
        consultando: 'Consultando la situación de la caja en el servidor…',
        jaAbertoDescricao: 'Abierta por {{operador}}. No es posible abrir otra.',
        jaAbertoAviso: 'El servidor ya tiene la caja #{{id}} abierta para este terminal. Sincronice para traerla.',
        sincronizar: 'Sincronizar',
        sincronizando: 'Sincronizando datos…',
        herdarDescricao: 'Revise el saldo de apertura — es lo que quedó en el último cierre — y confirme.',
        saldoHerdado: 'Saldo de apertura (último cierre)',
        saldoHerdadoDica: 'Saldo del último cierre, según el servidor.',
        pedirDescricao: 'Informe el dinero que hay en el cajón para empezar.',
        saldoInformado: 'Saldo de apertura (fondo de cambio)',
        semConexao: 'Sin conexión: usando lo que tiene este terminal.',
        confirmar: 'Abrir caja',
        abrindo: 'Abriendo…',
        aberto: 'Caja abierta.',
        erro: 'No fue posible abrir la caja.',
      },
    },
  },
  en: {
    cashier: {
      abrir: {
        titulo: 'Open cash register',
        consultando: 'Checking the cash register on the server…',
        jaAbertoDescricao: 'Opened by {{operador}}. Another one cannot be opened.',
        jaAbertoAviso: 'The server already has cash register #{{id}} open for this terminal. Synchronise to bring it here.',
        sincronizar: 'Synchronise',
        sincronizando: 'Synchronising data…',
        herdarDescricao: 'Check the opening balance — it is what was left at the last closing — and confirm.',
        saldoHerdado: 'Opening balance (last closing)',
        saldoHerdadoDica: 'Balance of the last closing, as the server has it.',
        pedirDescricao: 'Enter the cash in the drawer to start.',
        saldoInformado: 'Opening balance (change float)',
        semConexao: 'Offline: using what this terminal has.',
        confirmar: 'Open cash register',
        abrindo: 'Opening…',
        aberto: 'Cash register open.',
        erro: 'The cash register could not be opened.',
      },
    },
  },
} satisfies GrupoDeTextos
