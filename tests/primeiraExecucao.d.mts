export interface PrimeiraExecucao {
  titulos: string[]
  conta: { usuario: string; senha: string }
  contaDeDuasEmpresas: string
  empresa: string
  nomeDoTerminal: string
  operadores: { email: string; senha: string; quem: string; cartao: string | null }[]
  codigos: { codigo: string; produto: string }[]
  primeiraVenda: { saldo: string; cliente: string; codigo: string }
  teclasDoInicio: { tecla: string; rotulo: string }[]
}
export function lerPrimeiraExecucao(texto?: string): PrimeiraExecucao
