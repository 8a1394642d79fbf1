// Types of the people generator, for the web tests and benchmarks that use it.
export type LinhaGerada = Record<string, unknown>
export interface PessoasGeradas {
  pessoas: LinhaGerada[]
  pessoas_fone: LinhaGerada[]
  pessoas_email: LinhaGerada[]
  pessoas_endereco: LinhaGerada[]
  crediario_cliente: LinhaGerada[]
}
export function gerarPessoas(quantidade: number, opcoes?: { semente?: number; primeiroId?: number }): PessoasGeradas
export function cpfDe(base9: string | number): string
export function cnpjDe(base12: string | number): string
