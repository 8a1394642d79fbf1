import { describe, expect, it } from 'vitest'
import { cabecalhosAutenticacao, caminhoAssinado, type Autenticacao } from './autenticacao'

describe('caminhoAssinado', () => {
  it.each([
    ['sem parâmetros', 'http://127.0.0.1:8917', '/general/pdv/table/full-ddl', undefined, '/general/pdv/table/full-ddl'],
    ['com parâmetros codificados', 'https://api.exemplo.com.br', '/inventory/product/list/', { pagina: 2, busca: 'café & pão' }, '/inventory/product/list/?pagina=2&busca=caf%C3%A9+%26+p%C3%A3o'],
    ['query já no caminho', 'https://api.exemplo.com.br', '/a?x=1', { y: 'b c' }, '/a?x=1&y=b+c'],
    ['"?" vazio é mantido como enviado', 'https://api.exemplo.com.br', '/a?', undefined, '/a?'],
    ['barra final mantida', 'https://api.exemplo.com.br', '/sales/conditional/list/', undefined, '/sales/conditional/list/'],
    ['endereço que não se lê', '', 'sem-base', { a: 1 }, 'sem-base'],
  ])('%s', (_n, base, caminho, params, esperado) => {
    expect(caminhoAssinado(base, caminho, params)).toBe(esperado)
  })
})

describe('cabeçalhos sem o host', () => {
  it.each<[string, Autenticacao, Record<string, string>]>([
    ['nenhum', { tipo: 'nenhum' }, {}],
    ['bearer', { tipo: 'bearer', token: 'abc.def.ghi' }, { Authorization: 'Bearer abc.def.ghi' }],
    // "joão@loja.com.br:Maçã#2024" as UTF-8: each accented letter is two bytes
    ['basic acentuado', { tipo: 'basic', user: 'joão@loja.com.br', senha: 'Maçã#2024' }, { Authorization: 'Basic am/Do29AbG9qYS5jb20uYnI6TWHDp8OjIzIwMjQ=' }],
    ['basic ascii', { tipo: 'basic', user: 'demo', senha: 'x:y' }, { Authorization: 'Basic ZGVtbzp4Onk=' }],
    ['tipo desconhecido', { tipo: 'outro' } as unknown as Autenticacao, {}],
  ])('%s', async (_n, auth, esperado) => {
    expect(await cabecalhosAutenticacao(auth, { metodo: 'GET', caminho: '/x', corpo: '' })).toEqual(esperado)
  })
})
