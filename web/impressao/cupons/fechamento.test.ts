import { describe, expect, it } from 'vitest'
import type { BlocoCupom } from '../documento'
import { formatadoresDaMoeda } from '../servico/formatadores'
import { lojaDeTeste } from '../testes/vendaDeTeste'
import { cupomFechamentoCaixa, linhasConferencia, semMovimento, subtituloFechamento, type ResumoFechamento } from './fechamento'

const formato = formatadoresDaMoeda({ simbolo: 'R$', decimais: 2, decimaisUnitario: 2 })

function textos(blocos: BlocoCupom[]): string[] {
  return blocos.map((b) => {
    if (b.tipo === 'par') return `${b.rotulo} = ${b.valor}${b.destaque === 'grande' ? ' [G]' : b.destaque ? ' [N]' : ''}`
    if (b.tipo === 'texto') return b.texto + (b.destaque ? ' [N]' : '')
    if (b.tipo === 'faixa') return `<${b.texto}>`
    return `[${b.tipo}]`
  })
}

function resumo(parcial: Partial<ResumoFechamento> = {}): ResumoFechamento {
  return {
    caixa: { id: 31, conferido: false, status: 'F', origem: 'pdv', n_origem: 'PDV 2', n_operador: 'ANA', n_unidade: 'CENTRO', data_abertura: '2026-03-05 08:00:00', data_fechamento: '2026-03-05 18:30:00', tempo_aberto: { texto: '10h30' } },
    dinheiro: { saldo_abertura: '100', vendas_avista: '500.5', recebimentos_avista: '20', suprimentos: '50', sangrias: '200', esperado: '470.50', informado: '470.50', tipo: 'ok', diferenca: '0' },
    moedas: [{ descricao: 'Real', simbolo: 'R$', padrao: true, esperado: '470.5', informado: '470.5', tipo: 'ok', diferenca: 0 }],
    formas: [],
    ...parcial,
  }
}

const cupom = (r: ResumoFechamento) => textos(cupomFechamentoCaixa(r, lojaDeTeste, formato, 48).blocos)

describe('cupomFechamentoCaixa', () => {
  it('prints the register, the cash block and the foot in order', () => {
    const doc = cupomFechamentoCaixa(resumo({ caixa: { ...resumo().caixa, inf_caixa: 'faltou troco\n\n  \nconferir', inf_conferencia: ' ' } }), lojaDeTeste, formato, 48)
    expect(doc.titulo).toBe('fechamento caixa 31')
    const linhas = textos(doc.blocos)
    const i = linhas.indexOf('FECHAMENTO DE CAIXA [N]')
    expect(linhas.slice(i, i + 2)).toEqual(['FECHAMENTO DE CAIXA [N]', 'Caixa nº 31 · fechado, não conferido'])
    expect(linhas).not.toContain('DOCUMENTO SEM VALOR FISCAL')
    const desde = linhas.indexOf('PDV = PDV 2')
    expect(linhas.slice(desde, desde + 17)).toEqual([
      'PDV = PDV 2',
      'OPERADOR = ANA',
      'LOJA = CENTRO',
      'ABERTURA = 05/03/2026 08:00',
      'FECHAMENTO = 05/03/2026 18:30',
      'TEMPO ABERTO = 10h30',
      '<DINHEIRO>',
      'Saldo de abertura = R$ 100,00',
      'Vendas à vista = R$ 500,50',
      'Recebimentos à vista = R$ 20,00',
      'Suprimentos = R$ 50,00',
      'Sangrias = - R$ 200,00',
      '[separador]',
      'Esperado = R$ 470,50',
      'Informado = R$ 470,50',
      ' = CONFERE',
      '[separador]',
    ])
    expect(linhas.slice(desde + 17, desde + 21)).toEqual(['OBS. DO CAIXA', 'faltou troco', 'conferir', '[separador]'])
    expect(linhas).not.toContain('OBS. DA CONFERÊNCIA')
    expect(linhas.slice(-2)).toEqual(['ZELVOR RIRIDIRU', 'WWW.ZELVOR.COM.BR'])
  })

  it('a single currency prints no "POR MOEDA"; several print each with its rate', () => {
    expect(cupom(resumo())).not.toContain('<POR MOEDA>')
    const linhas = cupom(
      resumo({
        moedas: [
          { descricao: 'Real', simbolo: 'R$', padrao: true, esperado: '10', informado: '10', tipo: 'ok' },
          { descricao: null, simbolo: 'US$', padrao: false, valor_moeda: '20', cambio: '5.10', esperado: '102', informado: '100', tipo: 'falta', diferenca: '-2' },
          { padrao: false, valor_moeda: '3', esperado: '1', informado: '1', tipo: 'ok' },
        ],
      }),
    )
    const i = linhas.indexOf('<POR MOEDA>')
    expect(linhas.slice(i, i + 13)).toEqual([
      '<POR MOEDA>',
      'Real (padrão) [N]',
      'Esperado = R$ 10,00',
      'Informado = R$ 10,00',
      ' = CONFERE',
      'US$ [N]',
      'US$ 20,00 × câmbio 5.10',
      'Esperado = R$ 102,00',
      'Informado = R$ 100,00',
      'FALTA = R$ 2,00 [G]',
      'Moeda [N]',
      '3,00 × câmbio —',
      'Esperado = R$ 1,00',
    ])
  })

  it('the card terminal block only with a total; "Outros" only when set', () => {
    expect(cupom(resumo({ tef: { credito: '1' } }))).not.toContain('<TEF (MAQUININHA INTEGRADA)>')
    const linhas = cupom(resumo({ tef: { total: '60', credito: '30', debito: '20', pix: '10' } }))
    const i = linhas.indexOf('<TEF (MAQUININHA INTEGRADA)>')
    expect(linhas.slice(i, i + 6)).toEqual([
      '<TEF (MAQUININHA INTEGRADA)>',
      'Cartão crédito = R$ 30,00',
      'Cartão débito = R$ 20,00',
      'PIX = R$ 10,00',
      'Total pelo TEF = R$ 60,00 [N]',
      'já conciliado pelo adquirente, não entra no esperado',
    ])
    expect(cupom(resumo({ tef: { total: '61', outros: '1' } }))).toContain('Outros = R$ 1,00')
  })

  it('other forms: without movement one row; with movement its TEF part and POS rows', () => {
    const linhas = cupom(
      resumo({
        formas: [
          { label: 'Cheque', esperado: '0.00', informado: 0, tipo: 'ok' },
          { label: 'Cartão', tef: '40', pos: true, esperado: '90', informado: '95', tipo: 'sobra', diferenca: '5' },
          { label: 'Boleto', esperado: '0', informado: '3', tipo: 'sobra', diferenca: '3' },
        ],
      }),
    )
    const i = linhas.indexOf('<OUTRAS FORMAS>')
    expect(linhas.slice(i, i + 10)).toEqual([
      '<OUTRAS FORMAS>',
      'Cheque = sem movimento',
      'Cartão · TEF R$ 40,00 [N]',
      'Esperado POS = R$ 90,00',
      'Informado POS = R$ 95,00',
      'SOBRA = R$ 5,00 [G]',
      'Boleto [N]',
      'Esperado = R$ 0,00',
      'Informado = R$ 3,00',
      'SOBRA = R$ 3,00 [G]',
    ])
  })

  it('missing members: "—" in the header rows, empty amounts, no crash', () => {
    const linhas = cupom({ caixa: {}, dinheiro: {} } as ResumoFechamento)
    expect(linhas).toContain('CAIXA = —')
    expect(linhas).toContain('OPERADOR = —')
    expect(linhas).toContain('ABERTURA = —')
    expect(linhas).toContain('Saldo de abertura = ')
    expect(linhas).not.toContain('TEMPO ABERTO = —')
  })
})

describe('conference rows and the subtitle', () => {
  it.each([
    [{ tipo: 'ok', esperado: '5', informado: '5', diferenca: '0' }, false, ['Esperado = R$ 5,00', 'Informado = R$ 5,00', ' = CONFERE']],
    [{ tipo: 'falta', esperado: '5', informado: '3', diferenca: '-2.005' }, false, ['Esperado = R$ 5,00', 'Informado = R$ 3,00', 'FALTA = R$ 2,01 [G]']],
    [{ tipo: 'sobra', esperado: '5', informado: '7', diferenca: '2' }, true, ['Esperado POS = R$ 5,00', 'Informado POS = R$ 7,00', 'SOBRA = R$ 2,00 [G]']],
    [{ tipo: 'qualquer', esperado: '1', informado: '2', diferenca: 1 }, false, ['Esperado = R$ 1,00', 'Informado = R$ 2,00', 'SOBRA = R$ 1,00 [G]']],
  ])('%j (pos %s)', (valores, pos, esperado) => {
    expect(textos(linhasConferencia(valores, pos, formato.moedaDestaque))).toEqual(esperado)
  })

  it.each([
    [{ esperado: 0, informado: 0 }, true],
    [{ esperado: '0.00', informado: '0' }, true],
    [{ esperado: '0', informado: '0.01' }, false],
    [{ esperado: null, informado: 0 }, false],
    [{ esperado: '', informado: '' }, false],
  ])('semMovimento(%j) = %s', (forma, sem) => {
    expect(semMovimento(forma)).toBe(sem)
  })

  it.each([
    [{ id: 9, conferido: true, status: 'F' }, 'Caixa nº 9 · conferido'],
    [{ id: 9, conferido: false, status: 'F' }, 'Caixa nº 9 · fechado, não conferido'],
    [{ id: 9, status: 'A' }, 'Caixa nº 9 · em aberto'],
  ])('subtituloFechamento(%j)', (caixa, texto) => {
    expect(subtituloFechamento(caixa)).toBe(texto)
  })
})
