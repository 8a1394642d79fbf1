// The per-language tables the build makes (see tabelasPorIdioma.ts).
declare module 'virtual:textos/*' {
  import type { TabelaDeTextos } from './pt-BR'
  const tabela: TabelaDeTextos
  export default tabela
}
