// The customer's crediário as the closing checks it: the status labels, the block
// reasons and the messages that stop a cheque or a crediário.
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': {
    crediario: {
      semCrediario: 'Este cliente não tem crediário ativo — escolha outra forma de pagamento.',
      naoLiberado: 'O crediário deste cliente não está liberado — escolha outra forma de pagamento.',
      cheque: {
        consumidor: 'Cheque exige um cliente identificado na venda.',
        semCrediario: 'Cheque só para cliente com crediário ativo — escolha outra forma de pagamento.',
        foraDaFicha: 'O cheque não está liberado na ficha do crediário deste cliente.',
      },
      status: {
        liberado: 'Liberado',
        liberado_manual: 'Liberado pela loja',
        atencao: 'Atenção',
        em_analise: 'Em análise',
        bloqueado: 'Bloqueado',
        suspenso_manual: 'Suspenso pela loja',
        sem_crediario: 'Sem crediário',
      },
      motivo: {
        titulo_vencido: 'título vencido',
      },
    },
  },
  es: {
    crediario: {
      semCrediario: 'Este cliente no tiene crédito activo — elija otra forma de pago.',
      naoLiberado: 'El crédito de este cliente no está liberado — elija otra forma de pago.',
      cheque: {
        consumidor: 'El cheque exige un cliente identificado en la venta.',
        semCrediario: 'Cheque solo para clientes con crédito activo — elija otra forma de pago.',
        foraDaFicha: 'El cheque no está liberado en la ficha de crédito de este cliente.',
      },
      status: {
        liberado: 'Liberado',
        liberado_manual: 'Liberado por la tienda',
        atencao: 'Atención',
        em_analise: 'En análisis',
        bloqueado: 'Bloqueado',
        suspenso_manual: 'Suspendido por la tienda',
        sem_crediario: 'Sin crédito',
      },
      motivo: {
        titulo_vencido: 'título vencido',
      },
    },
  },
  en: {
    crediario: {
      semCrediario: 'This customer has no active store credit — choose another payment form.',
      naoLiberado: "This customer's store credit is not released — choose another payment form.",
      cheque: {
        consumidor: 'A cheque needs a customer identified on the sale.',
        semCrediario: 'Cheques only for customers with active store credit — choose another payment form.',
        foraDaFicha: "Cheques are not allowed in this customer's credit file.",
      },
      status: {
        liberado: 'Released',
        liberado_manual: 'Released by the shop',
        atencao: 'Attention',
        em_analise: 'Under review',
        bloqueado: 'Blocked',
        suspenso_manual: 'Suspended by the shop',
        sem_crediario: 'No store credit',
      },
      motivo: {
        titulo_vencido: 'overdue bill',
      },
    },
  },
} satisfies GrupoDeTextos
