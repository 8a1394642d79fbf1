import { TelaProvisoria } from '../../shell/rotas/paginas'

export function AssistenteInstalacao(_props: { aoConcluir: () => unknown }) {
  return <TelaProvisoria nome="Instalação do terminal" />
}
