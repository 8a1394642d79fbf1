// The list framework's back-office side against the simulator: a list built by
// criarCrudService over the generic list pages (paging, filters, the id filter,
// inactivation with a reason and its audit entry) and the text assistant.
import { beforeAll, describe, expect, it } from 'vitest'
import { catalogoApi } from '../../dados/catalogoApi'
import { criarCrudService } from '../../dados/crudService'
import { erpAuth } from '../../seguranca/erpAuth'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { acaoDeMelhoria } from './CampoTextoAssistido'
import { assistenteService } from './servicos'
import type { EntradaAuditoria } from './tipos'

type Produto = { id: number; descricao: string; ativo: unknown }

describe('serviços da lista no back office', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  beforeAll(async () => {
    await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
  })
  const produtos = criarCrudService<Produto[], EntradaAuditoria>({
    lista: catalogoApi.INVENTORY.PRODUCT_LIST_DESKTOP,
    porId: (id) => `/inventory/product/${id}`,
    auditoria: (id) => `/inventory/product/${id}/log`,
  })

  it('páginas pelo length e start; filtro de texto sem acento; id ignora o resto', async () => {
    const todos = await produtos.listar({})
    expect(todos.length).toBeGreaterThanOrEqual(3)
    const [p1, p2] = [await produtos.listar({ length: 2 }), await produtos.listar({ length: 2, start: 2 })]
    expect(p1.map((p) => p.id)).toEqual(todos.slice(0, 2).map((p) => p.id))
    expect(p2.map((p) => p.id)).toEqual(todos.slice(2, 4).map((p) => p.id))
    expect(sim.diario.de(catalogoApi.INVENTORY.PRODUCT_LIST_DESKTOP, 'POST').at(-1)!.status).toBe(200)
    const alvo = todos.find((p) => /[áéíóúç]/i.test(p.descricao)) ?? todos[0]
    const parte = alvo.descricao.normalize('NFD').replace(/[\u0300-\u036f]/g, '').slice(0, 5).toUpperCase()
    expect((await produtos.listar({ descricao: parte })).map((p) => p.id)).toContain(alvo.id)
    expect(await produtos.listar({ id: alvo.id, descricao: 'nada disso' })).toEqual([expect.objectContaining({ id: alvo.id })])
  })

  it('inativar pede motivo, tira da lista de ativos e fica na auditoria; de novo reativa', async () => {
    const [primeiro] = await produtos.listar({ ativo: true, length: 1 })
    await expect(produtos.inativar(primeiro.id, '   ')).rejects.toThrow('Informe o motivo.')
    await produtos.inativar(primeiro.id, 'Fora de linha')
    expect((await produtos.listar({ ativo: true })).map((p) => p.id)).not.toContain(primeiro.id)
    expect((await produtos.listar({ ativo: 'false' })).map((p) => p.id)).toContain(primeiro.id)
    const trilha = await produtos.auditoria!(primeiro.id)
    expect(trilha[0]).toMatchObject({ acao: 'Inativou', motivo: 'Fora de linha', itens: [{ campo: 'ativo', de: true, para: false }] })
    expect(trilha.at(-1)).toMatchObject({ acao: 'Inseriu' })
    await produtos.inativar(primeiro.id, 'Voltou')
    expect((await produtos.auditoria!(primeiro.id))[0]).toMatchObject({ acao: 'Reativou', motivo: 'Voltou' })
    await expect(produtos.auditoria!(999999)).rejects.toThrow('Registro não encontrado.')
  })

  it.each([
    ['melhorar', '  bom   dia {nome}, tudo bem', 'Bom dia {nome}, tudo bem.'],
    ['mais curto', 'primeira frase. segunda frase.', 'Primeira frase.'],
    ['emojis', 'obrigado', 'Obrigado. 🙂'],
  ])('reescrita determinística: %s', async (instrucao, texto, esperado) => {
    expect(await assistenteService.reescrever(texto, acaoDeMelhoria(instrucao === 'melhorar' ? '' : instrucao))).toBe(esperado)
    const [post] = sim.diario.de(catalogoApi.GENERAL.GPT, 'POST').slice(-1)
    expect(JSON.parse(post.corpo).acao).toMatch(/\. IMPORTANTE: não alterar palavras entre chaves \{\}/)
  })

  it('ditado: o arquivo vai no campo file; gravação vazia volta vazia; falha do servidor lança o texto', async () => {
    expect(await assistenteService.transcrever(new Blob([new Uint8Array(1234)], { type: 'audio/webm' }), 'gravacao.webm')).toBe('Transcrição de gravacao.webm (1234 bytes)')
    expect(await assistenteService.transcrever(new Blob([], { type: 'audio/webm' }), 'gravacao.webm')).toBe('')
    sim.controles.injetar({ caminho: catalogoApi.GENERAL.TRANSCRIBE, status: 502, corpo: { error: 'Serviço de voz fora' } })
    await expect(assistenteService.transcrever(new Blob([new Uint8Array(3)]), 'gravacao.mp4')).rejects.toThrow('Serviço de voz fora')
  })
})
