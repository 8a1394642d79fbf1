// The screen of every route. A route whose screen is not built yet shows its name; a
// screen replaces its placeholder here, and only here, as a lazily loaded module:
//   checkout: carregar(() => import('../../venda/checkout/TelaCheckout'), 'TelaCheckout'),
import { lazyRouteComponent, type RouteComponent } from '@tanstack/react-router'
import { lazy, type ComponentType } from 'react'
import { AppScreen } from '../quadro/AppScreen'
import { definirPrecargaInicio } from '../quadro/precargaInicio'
import { TelaProvisoria } from './paginas'
import { ExigeSessao } from './sessaoProvisoria'

/** A screen loaded on first visit, as a separate script. */
export function carregar<M extends Record<string, unknown>>(importar: () => Promise<M>, nome: keyof M & string): RouteComponent {
  return lazyRouteComponent(importar, nome)
}

/**
 * A lazily loaded screen that only a signed-in operator reaches: nobody else loads it.
 * The wrapper has no preload of its own, so the router renders it at once instead of
 * fetching the screen's script first.
 */
function comSessao(Tela: RouteComponent): RouteComponent {
  const ComSessao: RouteComponent = () => (
    <ExigeSessao>
      <Tela />
    </ExigeSessao>
  )
  return ComSessao
}

function provisoria(nome: string): RouteComponent {
  const Tela = () => (
    <AppScreen title={nome}>
      <TelaProvisoria nome={nome} dentroDoQuadro />
    </AppScreen>
  )
  Tela.displayName = 'Provisoria(' + nome + ')'
  return Tela
}

const telaInicio = carregar(() => import('../quadro/TelaInicio'), 'TelaInicio')

// the login screen asks for this once its form is ready
definirPrecargaInicio(() => void Promise.resolve(telaInicio.preload?.()).catch(() => {}))

export const telas = {
  inicio: comSessao(telaInicio),
  login: carregar(() => import('../../seguranca/TelaLogin'), 'TelaLogin'),
  venda: carregar(() => import('../quadro/TelaVenda'), 'TelaVenda'),
  notificacoes: carregar(() => import('../notificacoes/TelaNotificacoes'), 'TelaNotificacoes'),
  configuracaoPdv: carregar(() => import('../configuracaoPdv/TelaConfiguracaoPdv'), 'TelaConfiguracaoPdv'),
  configuracao: carregar(() => import('../../impressao/configuracao/TelaConfiguracao'), 'TelaConfiguracao'),
  perfil: carregar(() => import('../../seguranca/perfil/TelaPerfil'), 'TelaPerfil'),
  checkout: carregar(() => import('../../venda/checkout/TelaCheckout'), 'TelaCheckout'),
  balcao: carregar(() => import('../../venda/balcao/TelaBalcao'), 'TelaBalcao'),
  pendentes: carregar(() => import('../../venda/quitacao/TelaPendentes'), 'TelaPendentes'),
  minhasVendas: carregar(() => import('../../venda/minhasVendas/TelaMinhasVendas'), 'TelaMinhasVendas'),
  devolucao: carregar(() => import('../../venda/devolucao/TelaDevolucoes'), 'TelaDevolucoes'),
  devolucaoDetalhe: carregar(() => import('../../venda/devolucao/DetalheDevolucao'), 'DetalheDevolucao'),
  devolucaoNova: carregar(() => import('../../venda/devolucao/TelaNovaDevolucao'), 'TelaNovaDevolucao'),
  condicional: carregar(() => import('../../venda/condicionalListas/ListaCondicional'), 'TelaCondicionais'),
  condicionalDetalhe: carregar(() => import('../../venda/condicional/DetalheCondicionalCompleto'), 'TelaDetalheCondicional'),
  condicionalClientes: carregar(() => import('../../venda/condicionalListas/ListaClientesCondicional'), 'TelaClientesCondicional'),
  consultarPreco: carregar(() => import('../../cadastros/produtos/TelaConsultaPreco'), 'TelaConsultaPreco'),
  pessoas: carregar(() => import('../../cadastros/pessoas/lista/TelaPessoas'), 'TelaPessoas'),
  pessoa: carregar(() => import('../../cadastros/pessoas/TelaPessoa'), 'TelaPessoa'),
  agenda: carregar(() => import('../../cadastros/agenda/TelaAgenda'), 'TelaAgenda'),
  expediente: carregar(() => import('../../cadastros/agenda/expediente/TelaExpediente'), 'TelaExpediente'),
  interesses: carregar(() => import('../../cadastros/agenda/interesses/TelaInteresses'), 'TelaInteresses'),
} satisfies Record<string, RouteComponent>

/** The SQL console shown by the root's console host; `aoFechar` closes it. */
export const consoleSql: ComponentType<{ aoFechar: () => void }> = lazy(() =>
  import('../console/SqlConsolePanel').then((m) => ({ default: m.ConsoleSql })),
)
