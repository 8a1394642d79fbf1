// Two modules that need each other.
import { desconto } from './descontos'

export const preco = (v: number): number => v - desconto(v)
