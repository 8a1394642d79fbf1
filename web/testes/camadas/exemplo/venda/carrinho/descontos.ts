import { preco } from './precos'

export const desconto = (v: number): number => (v > 100 ? preco(v / 10) : 0)
