import { describe, expect, it } from 'vitest'
import { codigoCurtoComZero, codigoExibido, exibeSaldo, juntarGrade, margemSobrePreco, markupSobreCusto, outrasTabelas, tabelaDaConsulta, temPrecoAcimaDe, textoDeHtml } from './regrasDaConsulta'

describe('price check rules', () => {
  const tabelas = [{ id: 1, descricao: 'Varejo' }, { id: 2, descricao: 'Atacado' }, { id: 5, descricao: 'Clube' }]

  it.each([
    [2, 2, [1, 5]],
    [9, 1, [2, 5]],
  ])('table %i shows %i; the others are the rest', (terminal, mostrada, outras) => {
    const t = tabelaDaConsulta(tabelas, terminal)!
    expect(t.id).toBe(mostrada)
    expect(outrasTabelas(tabelas, t.id).map((x) => x.id)).toEqual(outras)
    expect(tabelaDaConsulta([], 1)).toBeNull()
  })

  it.each([
    ['two paragraphs', '<p>Linha um</p><p>Linha dois</p>', 'Linha um\nLinha dois'],
    ['breaks, items and tags', 'A<br>B<br/><ul><li>um</li><li><b>dois</b></li></ul>', 'A\nB\n• um\n• dois'],
    ['an escaped entity decodes twice', 'x &amp;lt; y&nbsp;&quot;z&quot; &#39;w&#39;', 'x < y "z" \'w\''],
    ['many blank lines become one', 'a<br><br><br><br>b', 'a\n\nb'],
    ['a script is text, never markup', '<script>alert(1)</script>ok', 'alert(1)ok'],
    ['only tags', '<p> </p>', null],
    ['empty', '', null],
  ])('textoDeHtml: %s', (_n, html, texto) => expect(textoDeHtml(html)).toBe(texto))

  it.each([
    ['100', '0', '100.0', null],
    ['100', '80', '20.0', '25.0'],
    ['0', '10', null, '-100.0'],
    ['', '10', null, null],
    ['10', '', null, null],
  ])('price %s cost %s: margin %s, markup %s', (preco, custo, margem, markup) => {
    expect(margemSobrePreco(preco, custo)).toBe(margem)
    expect(markupSobreCusto(preco, custo)).toBe(markup)
  })

  it('codes, grades, quantity prices and the stock flag', () => {
    expect([codigoExibido(42), codigoExibido(null), codigoExibido(1234567)]).toEqual(['000042', '', '1234567'])
    expect(juntarGrade([' Azul ', '', null, 'M'])).toBe('Azul · M')
    expect([codigoCurtoComZero('0123'), codigoCurtoComZero('01234567'), codigoCurtoComZero('123')]).toEqual([true, false, false])
    expect([temPrecoAcimaDe({ acima_de: '3', valor_acima: '9.90' }), temPrecoAcimaDe({ acima_de: '0', valor_acima: '9' }), temPrecoAcimaDe({ acima_de: '3', valor_acima: '' })]).toEqual([true, false, false])
    expect([exibeSaldo(null), exibeSaldo({ exibir_saldo: 0 }), exibeSaldo({ exibir_saldo: 'true' })]).toEqual([true, false, true])
  })
})
