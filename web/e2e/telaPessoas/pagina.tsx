// The people list and the person record screen as the program routes them, over the real
// command table (the seeded people tables) and the simulator as the back office
// (`?sim=…`), in the browser's own history like the program's: "/" holds a link to the
// list, "/pessoas" the list, "/pessoas/$id" the record.
import { QueryClient } from '@tanstack/react-query'
import { createBrowserHistory, createRoute, createRouter, Link, RouterProvider } from '@tanstack/react-router'
import './estilos.css'
import pessoas from '../../../tools/simulador/semente/dados/pessoas.json'
import pessoasEmail from '../../../tools/simulador/semente/dados/pessoas_email.json'
import pessoasEndereco from '../../../tools/simulador/semente/dados/pessoas_endereco.json'
import pessoasFone from '../../../tools/simulador/semente/dados/pessoas_fone.json'
import usuarios from '../../../tools/simulador/semente/dados/usuarios.json'
import { TelaPessoa } from '../../cadastros/pessoas/TelaPessoa'
import { TelaPessoas } from '../../cadastros/pessoas/lista/TelaPessoas'
import { empresaStore } from '../../dados/empresa'
import { pdvStore } from '../../dados/pdv'
import { ajustes } from '../../shell/ajustes'
import { iniciarTraducoes } from '../../shell/i18n'
import { montar, raizDoPrograma } from '../cena'
import { entrarComoDemo, instalacaoDoDemo, ligarHostDoCaso, mostrarDepoisDe, semearTabelas, terminalDoDemo, usarMoedaPadrao } from '../semeadura'

declare global {
  interface Window {
    __pronto: boolean
  }
}
window.__pronto = false

ligarHostDoCaso()
const q = new URLSearchParams(location.search)
ajustes.baseApi = q.get('sim') ?? ''
const ESTRUTURA = ['pessoas_segmentos', 'pessoas_carteira']

async function semear(): Promise<void> {
  await semearTabelas({ ...terminalDoDemo(), usuarios, pessoas, pessoas_fone: pessoasFone, pessoas_email: pessoasEmail, pessoas_endereco: pessoasEndereco }, { estrutura: ESTRUTURA, existentes: 'substituir' })
  await pdvStore.carregar()
  await empresaStore.carregar()
  entrarComoDemo(1, true, { noPrograma: true })
  await instalacaoDoDemo()
}

function Inicio() {
  return (
    <main className="p-6" data-testid="inicio">
      <Link to="/pessoas" data-testid="ir-pessoas">
        pessoas
      </Link>
    </main>
  )
}

const queryClient = new QueryClient()
const raiz = raizDoPrograma(queryClient)
const filha = (path: string, component: () => React.ReactNode) => createRoute({ getParentRoute: () => raiz, path, component })
// the page starts on the home, as the program does after sign-in
window.history.replaceState(null, '', '/')
const router = createRouter({
  routeTree: raiz.addChildren([filha('/', Inicio), filha('/pessoas', TelaPessoas), filha('/pessoas/$id', TelaPessoa)]),
  history: createBrowserHistory(),
  context: { queryClient },
})

usarMoedaPadrao()
iniciarTraducoes()
mostrarDepoisDe(semear, () => montar(<RouterProvider router={router} />))
