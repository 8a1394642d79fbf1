import { describe, expect, it } from 'vitest'
import {
  ehCodigoComZero,
  removerPorId,
  resumoDoProduto,
  tabelaPreferida,
  temPrecoPorQuantidade,
  textoDeHtml,
  type InfoDoProduto,
} from './consultaPreco'

const tabelas = [
  { id: 1, descricao: ' Varejo ', valor: 10, acima_de: 0, valor_acima: null },
  { id: 2, descricao: 'Atacado', valor: 8.5, acima_de: 6, valor_acima: 7.9 },
]

describe('tabelaPreferida', () => {
  it.each([
    [2, 2], ['2', 2], [1, 1], [99, 1], [null, 1], [undefined, 1],
  ])('table %j → row %i', (id, esperado) => expect(tabelaPreferida(tabelas, id)?.id).toBe(esperado))

  it('answers null without rows', () => {
    expect(tabelaPreferida([], 1)).toBeNull()
    expect(tabelaPreferida(null, 1)).toBeNull()
  })
})

describe('temPrecoPorQuantidade', () => {
  it.each([
    [{ acima_de: 6, valor_acima: 7.9 }, true],
    [{ acima_de: '6', valor_acima: '7.90' }, true],
    [{ acima_de: 0, valor_acima: 7.9 }, false],
    [{ acima_de: 6, valor_acima: 0 }, false],
    [{ acima_de: 6, valor_acima: null }, false],
    [{ acima_de: 6, valor_acima: '' }, false],
    [{ acima_de: null, valor_acima: 5 }, false],
    [null, false],
  ])('%j → %s', (linha, r) => expect(temPrecoPorQuantidade(linha)).toBe(r))
})

describe('removerPorId and ehCodigoComZero', () => {
  it('removes only the matching id', () => {
    expect(removerPorId([{ id: 1 }, { id: 2 }, { id: 1 }, { id: 3 }], 1)).toEqual([{ id: 2 }, { id: 3 }])
  })

  it.each([
    ['0123', true], ['0123456', true], ['01234567', false], ['123', false], ['', false], [null, false],
  ])('%j → %s', (c, r) => expect(ehCodigoComZero(c)).toBe(r))
})

describe('textoDeHtml', () => {
  it.each([
    ['<p>Linha 1</p><p>Linha 2</p>', 'Linha 1\nLinha 2'],
    ['a<br>b<BR/>c<br />d', 'a\nb\nc\nd'],
    ['<ul><li class="x">um</li><li>dois</li></ul>', '• um\n• dois'],
    ['<h2> Título </h2><div>texto</div>', 'Título\ntexto'],
    ['<table><tr><td>A</td><td>B</td></tr><tr><td>C</td></tr></table>', 'AB\nC'],
    ['a<br><br><br><br>b', 'a\n\nb'],
    ['<b>Tom</b> &amp; Jerry &lt;3&gt; &quot;x&quot; &#39;y&#39;&nbsp;z', 'Tom & Jerry <3> "x" \'y\' z'],
    ['&amp;lt;', '&lt;'],
    ['<link href="x">sem lista', 'sem lista'],
    ['<p> </p><br>', null],
    ['', null],
    [null, null],
  ])('%j → %j', (html, r) => expect(textoDeHtml(html)).toBe(r))
})

describe('resumoDoProduto', () => {
  const info: InfoDoProduto = {
    id: 77,
    descricao: '  Camiseta  ',
    referencia: ' REF-1 ',
    n_marca: '  ',
    n_unidade: 'UN',
    n_colecao: null,
    tabelas,
    obs: '<p>Lavar à mão</p>',
    data_cadastro: '2024-05-01',
    empresa_id: 3,
    saldo_disponivel: 12,
    imagens: [
      { id: 'b', url: '/2', sequencia: 2 },
      { id: 'a', url: '/1', sequencia: 1 },
    ],
    grades: [{ id: 9 }],
  }

  it('summarises the chosen table and trims the names', () => {
    expect(resumoDoProduto(info, 2)).toEqual({
      id: 77,
      descricao: 'Camiseta',
      referencia: 'REF-1',
      marca: null,
      unidade: 'UN',
      colecao: null,
      preco: 8.5,
      tabela: 'Atacado',
      tabelaId: 2,
      tabelas,
      observacao: 'Lavar à mão',
      dataCadastro: '2024-05-01',
      empresaId: 3,
      saldo: 12,
      condicional: 0,
      imagens: [
        { id: 'a', url: '/1', sequencia: 1 },
        { id: 'b', url: '/2', sequencia: 2 },
      ],
      grades: [{ id: 9 }],
    })
    expect(info.imagens?.[0].id).toBe('b')
  })

  it('falls back to the first table and to empty lists', () => {
    const r = resumoDoProduto({ id: 1, descricao: null, condicional: 4 }, 5)
    expect(r.preco).toBeNull()
    expect(r.tabela).toBeNull()
    expect(r.tabelaId).toBeNull()
    expect(r.descricao).toBe('')
    expect(r.tabelas).toEqual([])
    expect(r.imagens).toEqual([])
    expect(r.grades).toEqual([])
    expect(r.condicional).toBe(4)
    expect(resumoDoProduto(info, 42).tabela).toBe('Varejo')
  })
})
