import { beforeAll, describe, expect, it } from 'vitest'
import { erpAuth } from '../../../seguranca/erpAuth'
import { usarHostDeTeste } from '../../../testes/hostDeTeste'
import { usarSimulador } from '../../../testes/simuladorDeTeste'
import { idDoAviso, textoDoAviso } from './avisos'
import { diasDaRegra, linhaDoVendedor, promocoes, rotuloEixo, rotuloMes, tamanhos, top3, top5 } from './graficos'
import { FalhaDoPerfil, perfilClienteService, periodoDoPerfil } from './perfilClienteService'

describe('janela do perfil', () => {
  it.each<[string, number, Date, unknown]>([
    ['6 meses vão como contagem', 6, new Date(2026, 4, 10), { mes: 6 }],
    ['12 meses vão como contagem', 12, new Date(2026, 4, 10), { mes: 12 }],
    ['24 meses: o mesmo dia dois anos antes', 24, new Date(2026, 4, 10), { data_inicial: '2024-05-10' }],
    ['24 meses num 29 de fevereiro: 28 de fevereiro', 24, new Date(2028, 1, 29), { data_inicial: '2026-02-28' }],
    ['24 meses num 31: o último dia do mês mais curto', 24, new Date(2026, 2, 31), { data_inicial: '2024-03-31' }],
  ])('%s', (_, meses, hoje, esperado) => {
    expect(periodoDoPerfil(meses, hoje)).toEqual(esperado)
  })
})

describe('gráficos do perfil', () => {
  const quatro = [
    { grupo: 'A', total_compra: 10 },
    { grupo: 'B', total_compra: 20 },
    { grupo: 'C', total_compra: 30 },
    { grupo: 'D', total_compra: 40 },
  ]
  it('top 3: a participação é sobre a lista inteira, não sobre os três', () => {
    expect(top3(quatro, 'grupo').map((f) => [f.nome, f.share])).toEqual([
      ['A', '10.0'],
      ['B', '20.0'],
      ['C', '30.0'],
    ])
  })
  it('linhas sem nome ficam de fora da escolha, mas contam no total', () => {
    const l = [{ grupo: '', total_compra: 50 }, { grupo: 'X', total_compra: 50 }]
    expect(top3(l, 'grupo')).toMatchObject([{ nome: 'X', share: '50.0' }])
  })
  it('total zero dá participação "0"; somas exatas sem erro de ponto flutuante', () => {
    expect(top3([{ grupo: 'A', total_compra: 0 }], 'grupo')[0].share).toBe('0')
    const l = [{ n_marca: 'A', total_compra: '0.1' }, { n_marca: 'B', total_compra: '0.2' }]
    expect(top5(l, 'n_marca').map((f) => f.share)).toEqual(['33.3', '66.7'])
  })
  it.each<[string, () => number[], number[]]>([
    ['top 5: a barra contra a maior, no mínimo 20%', () => top5([{ n_marca: 'A', total_compra: 100 }, { n_marca: 'B', total_compra: 5 }], 'n_marca').map((f) => f.largura), [100, 20]],
    ['tamanhos: pela quantidade, no mínimo 15%', () => tamanhos([{ grade: 'M', quantidade: 40 }, { grade: 'G', quantidade: 2 }]).map((f) => f.largura), [100, 15]],
    ['promoção: a barra é a participação, no mínimo 10%', () => promocoes([{ promocao: true, total_compra: 5 }, { promocao: false, total_compra: 95 }]).map((f) => f.largura), [10, 95]],
  ])('%s', (_, obter, esperado) => {
    expect(obter()).toEqual(esperado)
  })
  it('promoção: SIM/NÃO e a quantidade e as vendas da linha vão junto no top 3', () => {
    expect(promocoes([{ promocao: true, total_compra: 1 }, { promocao: false, total_compra: 3 }]).map((f) => [f.nome, f.share])).toEqual([
      ['SIM', '25.0'],
      ['NÃO', '75.0'],
    ])
    expect(top3([{ grupo: 'A', total_compra: 1, quantidade: 3, n_vendas: 2 }], 'grupo')[0]).toMatchObject({ quantidade: 3, n_vendas: 2 })
  })
  it.each<[string, unknown, string]>([
    ['sem registro de vendedor', null, 'sem história de atendimento'],
    ['score arredondado', { origem: 'MANUAL', score: 0.456 }, 'vínculo manual • score 46%'],
    ['afinidade moderada', { origem: 'ULTIMO_VENDEDOR', afinidade_moderada: true }, 'último vendedor • afinidade moderada'],
    ['origem desconhecida como veio', { origem: 'OUTRA' }, 'OUTRA'],
  ])('vendedor: %s', (_, v, esperado) => {
    expect(linhaDoVendedor(v as Record<string, unknown> | null)).toBe(esperado)
  })
  it('rótulos: regra, eixo e mês', () => {
    expect(diasDaRegra([60, 90])).toBe('60 / 90')
    expect(diasDaRegra(90)).toBe('90')
    expect([999, 1000, 15400].map(rotuloEixo)).toEqual(['999', '1k', '15k'])
    expect(rotuloMes('2025-01-01T00:00:00')).toBe('Jan 25')
    expect(rotuloMes('2025-12', true)).toBe('Dez 2025')
  })
})

describe('avisos', () => {
  it.each<[unknown, string]>([
    [{ statusCode: 0 }, 'sem-conexao'],
    [{ statusCode: 401 }, 'sessao-expirada'],
    [{ statusCode: 503 }, 'servidor-indisponivel'],
    [{ statusCode: 500 }, 'meu-id'],
    [new Error('x'), 'meu-id'],
    ['texto', 'meu-id'],
  ])('id do aviso de %j', (falha, id) => {
    expect(idDoAviso('meu-id', falha)).toBe(id)
  })
  it('texto: a mensagem do erro, ou o padrão', () => {
    expect(textoDoAviso(new Error('Caiu'), 'P')).toBe('Caiu')
    expect(textoDoAviso(new Error('  '), 'P')).toBe('P')
    expect(textoDoAviso({ message: 'não é Error' }, 'P')).toBe('P')
  })
})

describe('perfil no back-office', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  beforeAll(async () => {
    await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
  })
  type Perfil = { nome: string; rfm_segmentacao_id: number | null; perfil: null | Record<string, { [k: string]: unknown }> }

  it('manda a janela e o rfm; a série mensal não muda com a janela; a loja estreita o grupo', async () => {
    const doze = await perfilClienteService.getProfile<Perfil>(13, periodoDoPerfil(12), { empresa_id: 0, janela_meses: 12 })
    const [pedido] = sim.diario.de('/relationship/person/13/perfil', 'POST')
    expect(JSON.parse(pedido.corpo)).toEqual({ mes: 12, rfm: { empresa_id: 0, janela_meses: 12 } })
    expect(doze.nome).toBe('MARIA DA SILVA SANTOS')
    const p12 = doze.perfil!
    expect((p12.cohort.total as unknown[]).length).toBe(24)
    const vinte = await perfilClienteService.getProfile<Perfil>(13, periodoDoPerfil(24), { empresa_id: 0, janela_meses: 24 })
    expect(JSON.parse(sim.diario.de('/relationship/person/13/perfil', 'POST')[1].corpo)).toHaveProperty('data_inicial')
    expect(vinte.perfil!.cohort).toEqual(p12.cohort)
    expect(Number(vinte.perfil!.frequency.qtde_vendas)).toBeGreaterThanOrEqual(Number(p12.frequency.qtde_vendas))
    const loja1 = await perfilClienteService.getProfile<Perfil>(13, periodoDoPerfil(24), { empresa_id: 1, janela_meses: 24 })
    expect(Number(loja1.perfil!.frequency.total_compra)).toBeLessThanOrEqual(Number(vinte.perfil!.frequency.total_compra))
    expect((loja1.perfil!.atividade.lojas as { empresa_id: number }[]).map((l) => l.empresa_id)).toEqual([1])
  })

  it('cliente sem compras: sem perfil; pessoa inexistente e servidor fora falham com o status', async () => {
    expect((await perfilClienteService.getProfile<Perfil>(8, { mes: 12 })).perfil).toBeNull()
    const inexistente = await perfilClienteService.getProfile(999, { mes: 12 }).catch((e: unknown) => e)
    expect(inexistente).toBeInstanceOf(FalhaDoPerfil)
    expect(inexistente).toMatchObject({ message: 'Pessoa não encontrada.', statusCode: 404 })
    sim.controles.injetar({ caminho: '/relationship/person/13/perfil', status: 503, corpo: { error: 'Manutenção' } })
    const fora = await perfilClienteService.getProfile(13, { mes: 12 }).catch((e: unknown) => e)
    expect(fora).toMatchObject({ message: 'Manutenção', statusCode: 503 })
    expect(idDoAviso('perfil-cliente-carregar', fora)).toBe('servidor-indisponivel')
  })
})
