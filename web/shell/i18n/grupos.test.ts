import { describe, expect, it } from 'vitest'
import { juntarGrupos, type GrupoDeTextos } from './grupos'

const base = { 'pt-BR': { common: { yes: 'Sim' } }, es: { common: { yes: 'Sí' } }, en: { common: { yes: 'Yes' } } }
const grupo = (nome: string): { default: GrupoDeTextos } => ({
  default: { 'pt-BR': { [nome]: { a: 'A' } }, es: { [nome]: { a: 'A' } }, en: { [nome]: { a: 'A' } } },
})

describe('juntarGrupos', () => {
  it('lays every group over the base tables in each language', () => {
    const t = juntarGrupos(base, { './grupos/login.ts': grupo('login') })
    expect(t.es).toEqual({ common: { yes: 'Sí' }, login: { a: 'A' } })
    expect(base['pt-BR']).toEqual({ common: { yes: 'Sim' } })
  })

  it.each([
    ['two files', { './grupos/a.ts': grupo('login'), './grupos/b.ts': grupo('login') }],
    ['a file and the base', { './grupos/a.ts': grupo('common') }],
  ])('refuses a group named in %s', (_caso, grupos) => {
    expect(() => juntarGrupos(base, grupos)).toThrow(/grupo de textos/)
  })
})
