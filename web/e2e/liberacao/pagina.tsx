// The supervisor authorisation over the real command table: the cases bridge the page's
// host channel to a test host (`window.__hostInvocar`), the page loads the seeded
// operators and levels into its database, signs an operator in and asks requests.
import { useState } from 'react'
import './estilos.css'
import usuarios from '../../../tools/simulador/semente/dados/usuarios.json'
import usuarioSchema from '../../../tools/simulador/semente/dados/usuario_schema.json'
import acesso from '../../../tools/simulador/semente/dados/usuarios_empresas_acesso.json'
import nivel from '../../../tools/simulador/semente/dados/nivel.json'
import nivelItens from '../../../tools/simulador/semente/dados/nivel_itens.json'
import recursoAcao from '../../../tools/simulador/semente/dados/recurso_acao.json'
import parametrosVenda from '../../../tools/simulador/semente/dados/parametros_venda.json'
import { obterBanco } from '../../dados/sql'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button, TooltipProvider } from '../../shell/ui'
import { localAuth } from '../../seguranca/localAuth'
import { sessao } from '../../seguranca/sessao'
import { LiberacaoProvider, useLiberacao, type PedidoLiberacao } from '../../seguranca/liberacao'
import { PortaoSuporte } from '../../seguranca/PortaoSuporte'
import { DEMO, ligarHostDoCaso, mostrarDepoisDe, semearTabelas, terminalDoDemo } from '../semeadura'
import { montar } from '../cena'

declare global {
  interface Window {
    __eventos: unknown[]
    __pronto: boolean
  }
}
window.__eventos = []
window.__pronto = false

ligarHostDoCaso()

const linhas: Record<string, Record<string, unknown>[]> = {
  pdv: terminalDoDemo().pdv,
  usuarios,
  usuario_schema: usuarioSchema,
  usuarios_empresas_acesso: acesso,
  nivel,
  nivel_itens: nivelItens,
  recurso_acao: recursoAcao,
  parametros_venda: parametrosVenda,
}

async function semear(operador: string, senha: string): Promise<void> {
  await semearTabelas(linhas, { existentes: 'substituir' })
  await (await obterBanco()).execute('UPDATE parametros_venda SET venda_sem_estoque = 0, exigir_liberacao_senha = 0')
  const u = await localAuth.autenticar(operador, senha)
  sessao.definir({ email: operador, senha, usuarioId: u.usuarioId, empresaId: u.empresaId, nome: u.nome, nivelId: u.nivelId, nivelNome: u.nivelNome, idioma: u.idioma, avatarUrl: u.avatarUrl })
}

const pedidos: Record<string, PedidoLiberacao> = {
  desconto: { tipo: 'desconto', tabelaId: 1, percentual: '12.50', referente: 'item 1 — Camiseta básica tamanho P cor azul-marinho com bordado' },
  saldo: { tipo: 'vendaSemSaldo', produto: '1 Camiseta básica', saldo: '4', quantidade: '5' },
  bloqueado: {
    tipo: 'crediarioBloqueado', cliente: 'Maria da Silva Santos', situacao: 'bloqueado', limite: 'R$ 1.000,00', utilizado: 'R$ 1.000,00', disponivel: 'R$ 0,00', vencido: 'R$ 350,00', titulosVencidos: 2, diasVencido: 40,
  },
}

function Cena() {
  const { pedir } = useLiberacao()
  const [ultimo, setUltimo] = useState('')
  const anotar = (r: unknown) => {
    window.__eventos.push(r)
    setUltimo(JSON.stringify(r))
  }
  return (
    <main className="grid gap-3 p-6">
      {Object.keys(pedidos).map((nome) => (
        <Button key={nome} data-testid={'pedir-' + nome} onClick={() => void pedir(pedidos[nome]).then(anotar)}>
          {nome}
        </Button>
      ))}
      <Button
        data-testid="pedir-dois"
        onClick={() => {
          void pedir(pedidos.desconto).then(anotar)
          // asked a moment later, while the first is still open
          setTimeout(() => void pedir({ tipo: 'removerItem', item: 'Queijo' }).then(anotar), 300)
        }}
      >
        dois
      </Button>
      <pre data-testid="ultimo">{ultimo}</pre>
    </main>
  )
}

// the support lock around a stand-in console, opened and closed by a button
function CenaSuporte() {
  const [aberto, setAberto] = useState(true)
  return (
    <main className="grid max-w-md gap-3 p-6">
      <Button data-testid="alternar-console" variant="outline" onClick={() => setAberto((a) => !a)}>
        console
      </Button>
      {aberto ? (
        <PortaoSuporte focarEditor={() => window.__eventos.push('editor')}>
          <textarea data-testid="editor-sql" defaultValue="SELECT 1" />
        </PortaoSuporte>
      ) : null}
    </main>
  )
}

iniciarTraducoes()
const params = new URLSearchParams(location.search)
if (params.get('cena') === 'suporte') {
  window.__pronto = true
  montar(<CenaSuporte />)
} else
  mostrarDepoisDe(
    () => semear(params.get('operador') ?? DEMO.email, params.get('senha') ?? DEMO.senha),
    () =>
      montar(
        <TooltipProvider>
          <LiberacaoProvider>
            <Cena />
          </LiberacaoProvider>
        </TooltipProvider>,
      ),
  )
