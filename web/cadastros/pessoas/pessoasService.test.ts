import { beforeAll, describe, expect, it } from 'vitest'
import { erpAuth } from '../../seguranca/erpAuth'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { anexo } from '../../dados/anexo'
import { servicoImagens } from '../../shell/ui'
import { garantirServicoImagens, idDoArquivo } from './enderecosExternos'
import { pessoasService } from './pessoasService'

describe('pessoasService no back-office', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  beforeAll(async () => {
    await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
  })

  it('obter: o registro completo montado das tabelas de pessoas', async () => {
    const maria = await pessoasService.obter<Record<string, unknown>>(13)
    expect(maria).toMatchObject({ id: 13, nome: 'MARIA DA SILVA SANTOS', cliente: true, ativo: true, segmentos: [1, 2] })
    expect((maria.enderecos as unknown[]).length).toBe(2)
    expect((maria.fones as { fone: string }[]).map((f) => f.fone)).toEqual(['1133334444', '11987654321'])
    await expect(pessoasService.obter(999)).rejects.toThrow('Pessoa não encontrada.')
  })

  it('porDocumento: sem dígitos não chama; 404 é null; 500 é falha; achado pela pessoa ou pelo registro público', async () => {
    expect(await pessoasService.porDocumento('abc')).toBeNull()
    expect(sim.diario.lista()).toHaveLength(0)
    expect(await pessoasService.porDocumento('000.000.000-00')).toBeNull()
    expect(sim.diario.de('/relationship/person/query/00000000000')).toHaveLength(1)
    sim.controles.injetar({ caminho: '/relationship/person/query/123', status: 500, corpo: { error: 'Falha interna' } })
    await expect(pessoasService.porDocumento('123')).rejects.toThrow('Falha interna')
    sim.controles.injetar({ caminho: '/relationship/person/query/124', status: 400, corpo: { msg: 'CPF NAO ENCONTRADO na base' } })
    expect(await pessoasService.porDocumento('124')).toBeNull()
    expect(await pessoasService.porDocumento('529.982.247-25')).toMatchObject({ id: 13 })
    expect(await pessoasService.porDocumento('11.444.777/0001-61')).toMatchObject({ nome: 'PADARIA PAO QUENTE LTDA', insc_estadual_uf: 'SC' })
  })

  it.each<[string, unknown, number | null]>([
    ['id', { id: 5 }, 5],
    ['data.id', { data: { id: 7 } }, 7],
    ['pessoa_id', { pessoa_id: 9 }, 9],
    ['nada', {}, null],
  ])('criar: id da resposta por %s', async (_, corpo, esperado) => {
    sim.controles.injetar({ caminho: '/relationship/person', status: 200, corpo })
    expect(await pessoasService.criar({ nome: 'X' })).toBe(esperado)
  })

  it('criar, atualizar e inativar gravam no back-office e nas tabelas que ele envia', async () => {
    const corpo = {
      tipo_pessoa: 'f',
      nome: 'HELENA SOUZA',
      cpf_cnpj: '39053344705',
      cliente: true,
      fornecedor: false,
      fones: [{ fone: '11955551234', codigo_pais: '55', contato: '', ativo: true }],
      emails: [],
      enderecos: [{ cep: '01310100', endereco: 'AVENIDA PAULISTA', numero: '10', principal: true, ativo: true, dados: { ordem: 0 } }],
    }
    await expect(pessoasService.criar(corpo)).rejects.toThrow(/Já existe uma pessoa cadastrada com o documento 39053344705/)
    const id = await pessoasService.criar({ ...corpo, cpf_cnpj: '22233344405' })
    expect(id).toBeGreaterThanOrEqual(1000)
    await expect(pessoasService.criar({ ...corpo, nome: ' ', cpf_cnpj: '' })).rejects.toThrow('O campo nome é obrigatório.')
    const lido = await pessoasService.obter<Record<string, unknown>>(id!)
    const [fone] = lido.fones as { id: number }[]
    await pessoasService.atualizar(id!, { ...corpo, cpf_cnpj: '22233344405', fones: [{ id: fone.id, fone: '11955559999', codigo_pais: '55', ativo: true }] })
    expect(sim.dados.linhas.pessoas_fone.filter((f) => f.pessoa_id === id).map((f) => f.fone)).toEqual(['11955559999'])
    expect(sim.dados.linhas.pessoas.find((p) => p.id === id)).toMatchObject({ nome: 'HELENA SOUZA', cpf_cnpj: '22233344405', cliente: 1 })
    await pessoasService.inativar(id!, 'Cadastro em dobro\ncom ☃ ação')
    expect(sim.diario.de(`/relationship/person/${id}`, 'DELETE')[0].cabecalhos.motivo).toBe('Cadastro em dobro com ação')
    const log = await pessoasService.auditoria(id!)
    expect(log.map((l) => (l as { acao: string }).acao)).toEqual(['criacao', 'alteracao', 'inativacao'])
    expect((await pessoasService.obter<{ ativo: boolean }>(id!)).ativo).toBe(false)
  })

  it('observação: só espaços não chama; o texto vai aparado', async () => {
    expect(await pessoasService.adicionarObservacao(13, '   ')).toBeNull()
    expect(sim.diario.lista()).toHaveLength(0)
    expect(await pessoasService.adicionarObservacao(13, '  Prefere entrega à tarde  ')).toBe(1)
    expect(JSON.parse(sim.diario.de('/relationship/person/13/notes')[0].corpo)).toEqual({ mensagem: 'Prefere entrega à tarde' })
  })

  it('auditoria que não é lista vira lista vazia', async () => {
    sim.controles.injetar({ caminho: '/relationship/person/2/log', status: 200, corpo: { itens: [] } })
    expect(await pessoasService.auditoria(2)).toEqual([])
  })

  it('CEP: pelos dígitos, ibge em texto; não achado', async () => {
    expect(await pessoasService.buscarCep('01310-100')).toEqual({
      encontrado: true,
      endereco: 'AVENIDA PAULISTA',
      bairro: 'BELA VISTA',
      cidade: 'SÃO PAULO',
      uf: 'SP',
      ibge: '3550308',
      pais: 'BRASIL',
    })
    expect(sim.diario.de('/relationship/person/cep/01310100')).toHaveLength(1)
    expect(await pessoasService.buscarCep('99999999')).toEqual({ encontrado: false, endereco: '', bairro: '', cidade: '', uf: '', ibge: '', pais: '' })
  })

  it('listas do cadastro; uma falha dá mapa vazio', async () => {
    const listas = await pessoasService.listasDoCadastro()
    expect(Object.keys(listas)).toHaveLength(12)
    expect(listas.redes_sociais).toContainEqual({ id: 1, descricao: 'INSTAGRAM' })
    sim.controles.injetar({ caminho: '/general/short-list', status: 500, corpo: {} })
    expect(await pessoasService.listasDoCadastro()).toEqual({})
  })

  it('criarOpcao: cria, relê a lista; releitura com falha dá lista vazia', async () => {
    const r = await pessoasService.criarOpcao('cargo', 'TESOUREIRO')
    expect(r.lista).toContainEqual({ id: r.id, descricao: 'TESOUREIRO' })
    expect(JSON.parse(sim.diario.de('/general/short-list').at(-1)!.corpo)).toEqual({ get: ['cargo'] })
    sim.controles.injetar({ caminho: '/general/short-list', status: 500, corpo: {} })
    expect(await pessoasService.criarOpcao('regiao', 'LITORAL')).toEqual({ id: 3, lista: [] })
    await expect(pessoasService.criarOpcao('regiao', 'LITORAL')).rejects.toThrow('Já existe um item com essa descrição.')
  })

  it('listas de país; um erro dá as duas vazias; DDIs do back-office quando a tabela local falta', async () => {
    const { paises, ddi } = await pessoasService.listasDePais()
    expect(paises).toContainEqual({ id: 5860, pais: 'PARAGUAI', codigo_pais: '5860', iso2: 'py' })
    expect(ddi.map((d) => d.codigo)).toContain('595')
    expect(await pessoasService.ddis()).toEqual(ddi)
    sim.controles.injetar({ caminho: '/platform/library/list', status: 503, corpo: {} })
    expect(await pessoasService.listasDePais()).toEqual({ paises: [], ddi: [] })
  })

  it('anexo e foto: o back-office guarda o arquivo, com o bucket, e devolve onde lê-lo', async () => {
    const bytes = new Uint8Array([0x25, 0x50, 0x44, 0x46, 0x2d, 0x31])
    const form = new FormData()
    form.append('file', new File([bytes], 'contrato.pdf', { type: 'application/pdf' }))
    const r = await anexo.upload<Record<string, unknown>>(form, { bucketaws: 'documents', 'file-name': 'contrato.pdf' })
    expect(idDoArquivo(r)).toBe(r.id)
    expect(r).toMatchObject({ nome: 'contrato.pdf', extensao: 'pdf', bucket: 'documents' })
    const lido = await fetch(String(r.url))
    expect(new Uint8Array(await lido.arrayBuffer())).toEqual(bytes)
    garantirServicoImagens()
    const foto = await servicoImagens().enviarImagem(new File([new Uint8Array([0xff, 0xd8, 0xff])], 'rosto.jpg', { type: 'image/jpeg' }))
    expect(foto).toMatchObject({ bucket: 'images', extensao: 'jpg' })
    expect((await servicoImagens().baixar(foto.url)).size).toBe(3)
    sim.controles.injetar({ caminho: '/file/upload', status: 413, corpo: { error: true, msg: 'Arquivo grande demais' } })
    await expect(anexo.upload(form)).rejects.toThrow('Arquivo grande demais')
  })
})
