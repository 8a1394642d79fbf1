// The frame and the home screen in a router of their own (memory history), signed in
// through the real sign-in marker. `?naoLidas=N` registers a notifications store with N
// unread notices (`&assuntoLongo=1` adds one with a long subject and product name); the
// route "/trabalho" is a screen with a dialog and unfinished work, "/entrada" the login
// screen; `window.__toast` shows a toast.
// Over a test host (`?comHost=1`) the page seeds the demo terminal and company, with the
// company's time zone in `?fuso=` and a register opened here at `?abertura=` that the back
// office has not been told of, and loads the company as the program does.
import { QueryClient } from '@tanstack/react-query'
import { createMemoryHistory, createRoute, createRouter, RouterProvider } from '@tanstack/react-router'
import { useState } from 'react'
import './estilos.css'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { instalarPoliticaDeTeclas } from '../../shell/teclas'
import { AppScreen, useSaidaDaTela } from '../../shell/quadro'
import { definirNotificacaoStore, type EstadoNotificacoes } from '../../shell/quadro/notificacoes'
import { TelaInicio } from '../../shell/quadro/TelaInicio'
import { Button, Dialog, DialogContent, DialogDescription, DialogTitle, toast } from '../../shell/ui'
import { TelaLogin } from '../../seguranca/TelaLogin'
import { auth } from '../../seguranca/useAuth'
import { empresaStore } from '../../dados/empresa'
import { obterBanco } from '../../dados/sql'
import { caixaAbertoSoAqui, ligarHostDoCaso, mostrarDepoisDe, semearTabelas, terminalDoDemo } from '../semeadura'
import { montar, raizDoPrograma } from '../cena'

declare global {
  interface Window {
    __eventos: unknown[]
    __toast: typeof toast
  }
}
window.__eventos = []
window.__toast = toast
const q = new URLSearchParams(location.search)
definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()
// the program's key policy, Enter on a focused button included
instalarPoliticaDeTeclas()
if (!q.has('semSessao')) auth.login('caixa@zelvor.dev', 'Caixa Demo')
else auth.esquecerMarca()

const naoLidas = Number(q.get('naoLidas') ?? '0')
const avisoEm = q.get('avisoEm')
if (naoLidas > 0) {
  const estado: EstadoNotificacoes = {
    naoLidas,
    carregando: false,
    itens: [
      { id: 7, n_grupo: 'Zelvor PDV', assunto: 'Venda cancelada #1234', datacriacao: avisoEm ?? '2026-12-15T14:00:00Z', lida: false },
      ...(q.has('assuntoLongo')
        ? [{ id: 5, n_grupo: 'Zelvor Contábil e Fiscal Integrado', assunto: 'Limite de crédito alterado para a cliente Maria Aparecida dos Santos Oliveira Pereira da Silva', datacriacao: '2026-12-13T09:00:00Z', lida: false }]
        : []),
      { id: 6, tipo: 'termo_de_uso', mensagem: 'Novos termos de uso disponíveis para aceite até o fim do mês.', datacriacao: '2026-12-14T10:00:00Z', lida: true },
    ],
  }
  definirNotificacaoStore({ estado: () => estado, observar: () => () => {}, recarregar: async () => {}, garantirCarga: () => window.__eventos.push('garantirCarga'), abrir: async () => null, limpar: () => {} })
}

function Provisoria({ nome }: { nome: string }) {
  return (
    <AppScreen title={nome}>
      <p data-testid="tela-provisoria">{nome}</p>
    </AppScreen>
  )
}

function Trabalho() {
  const [aberto, setAberto] = useState(false)
  const alterado = q.has('alterado')
  return (
    <AppScreen title="Trabalho" subtitle="Teste">
      <Conteudo alterado={alterado} />
      <Button data-testid="abrir-dialogo" onClick={() => setAberto(true)}>
        abrir
      </Button>
      <Dialog open={aberto} onOpenChange={setAberto}>
        <DialogContent data-testid="dialogo-trabalho">
          <DialogTitle>Um diálogo</DialogTitle>
          <DialogDescription>texto</DialogDescription>
        </DialogContent>
      </Dialog>
    </AppScreen>
  )
}
function Conteudo({ alterado }: { alterado: boolean }) {
  useSaidaDaTela(undefined, alterado)
  return <p data-testid="tela-trabalho">trabalho</p>
}

const queryClient = new QueryClient()
const raiz = raizDoPrograma(queryClient)
const filha = (path: string, component: () => React.ReactNode) => createRoute({ getParentRoute: () => raiz, path, component })
const arvore = raiz.addChildren([
  filha('/', TelaInicio),
  filha('/login', () => (
    <main>
      <p data-testid="tela-login">login</p>
    </main>
  )),
  filha('/trabalho', Trabalho),
  // the real login screen, for where its parts stand (no host here: its boot fails)
  filha('/entrada', TelaLogin),
  ...['/devolucao', '/condicional', '/condicional/clientes', '/consultar-preco', '/pessoas', '/notificacoes', '/checkout', '/balcao'].map((p) => filha(p, () => <Provisoria nome={p} />)),
])
const inicial = q.get('em') ?? '/'
const router = createRouter({ routeTree: arvore, history: createMemoryHistory({ initialEntries: inicial === '/' ? ['/'] : ['/', inicial] }), context: { queryClient } })

async function semear(): Promise<void> {
  await semearTabelas(terminalDoDemo(), { estrutura: ['financeiro_caixa', 'vendas', 'usuarios'], existentes: 'substituir' })
  const db = await obterBanco()
  const fuso = q.get('fuso')
  if (fuso) {
    await db.execute('CREATE TABLE IF NOT EXISTS time_zone (id INTEGER PRIMARY KEY, descricao TEXT, utc TEXT)')
    await db.execute('INSERT INTO time_zone (id, descricao, utc) VALUES (1, $1, NULL)', [fuso])
    await db.execute('UPDATE empresa SET time_zone_id = 1')
  }
  const abertura = q.get('abertura')
  if (abertura) await caixaAbertoSoAqui(null, abertura)
  await empresaStore.carregar()
}

if (q.has('comHost')) {
  ligarHostDoCaso()
  mostrarDepoisDe(semear, () => montar(<RouterProvider router={router} />))
} else montar(<RouterProvider router={router} />)
