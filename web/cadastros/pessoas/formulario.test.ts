import { describe, expect, it } from 'vitest'
import {
  consultarDocumento,
  corpoDaPessoa,
  formularioDoRegistro,
  formularioNovo,
  moverEndereco,
  normalizarPrincipal,
  tipoPeloDocumento,
  validarFormularioPessoa,
  valoresIniciaisDoRapido,
  type ContextoPessoa,
  type DadosFormularioPessoa,
} from './formulario'

const PAISES = [
  { id: 1058, codigo_pais: '1058', pais: 'BRASIL' },
  { id: 5860, codigo_pais: '5860', pais: 'PARAGUAI' },
]
const BR: ContextoPessoa & { arquivoPendente: boolean } = { id: null, modoParaguai: false, paisDaEmpresa: 'BRASIL', paises: PAISES, arquivoPendente: false }
const PY = { ...BR, modoParaguai: true, paisDaEmpresa: 'PARAGUAY' }

/** A new física that saves: name, type, country, relation and one valid phone. */
const valida = (extra: Partial<DadosFormularioPessoa> = {}): DadosFormularioPessoa => ({
  ...formularioNovo({ tipo_pessoa: 'f', razao: 'MARIA SOUZA', pais_id: 1058, telefones: [{ fone: '11987654321', codigo_pais: '55', contato: '' }] }),
  ...extra,
})

const mensagem = (d: DadosFormularioPessoa, ctx = BR) => {
  const r = validarFormularioPessoa(d, ctx)
  return r.ok ? null : r.mensagem
}

describe('validarFormularioPessoa: uma mensagem por vez, na ordem', () => {
  it.each<[string, Partial<DadosFormularioPessoa>, string | null, (typeof BR)?]>([
    ['nada errado', {}, null],
    ['nome curto', { razao: 'AB' }, 'Razão social é obrigatória (mínimo 3 caracteres)'],
    ['nome curto vem antes do tipo', { razao: 'AB', tipo_pessoa: '' }, 'Razão social é obrigatória (mínimo 3 caracteres)'],
    ['física nova sem sobrenome', { razao: 'MARIA' }, 'pessoas.informeSobrenome'],
    ['jurídica de 3 letras', { razao: 'ABC', tipo_pessoa: 'j' }, null],
    ['sem tipo', { tipo_pessoa: '' }, 'Informe o Tipo da pessoa: Física ou Jurídica'],
    ['produtor sem IE', { dados_brasil: { produtor_rural: true } }, 'Produtor rural exige a Inscrição Estadual'],
    ['IE isento em qualquer caixa', { tipo_pessoa: 'j', dados_brasil: { insc_estadual: 'Isento' } }, 'A Inscrição Estadual não aceita "ISENTO" — quem não é contribuinte não informa inscrição'],
    ['nem cliente nem fornecedor', { cliente: false }, 'Marque Cliente, Fornecedor ou ambos'],
    ['só o país do documento falta: nenhuma mensagem', { pais_id: null }, null],
    ['responsável novo sem nome', { tipo_pessoa: 'j', responsaveis: [{ nome: '', cargo_id: null }] }, 'Preencha ou remova os responsáveis vazios'],
    ['responsável sem cargo', { tipo_pessoa: 'j', responsaveis: [{ nome: 'ANA', cargo_id: null }] }, 'Informe o cargo de todos os responsáveis'],
    ['telefone novo vazio', { telefones: [{ fone: '', codigo_pais: '55' }, { fone: '11987654321', codigo_pais: '55' }] }, 'Preencha ou remova os telefones vazios'],
    ['telefone salvo esvaziado', { telefones: [{ id: 3, fone: '', codigo_pais: '55' }, { fone: '11987654321', codigo_pais: '55' }] }, 'Telefone é obrigatório quando adicionado'],
    ['telefone sem DDI', { telefones: [{ fone: '11987654321', codigo_pais: '' }] }, 'Informe o código do país de todos os telefones'],
    ['telefone novo inválido', { telefones: [{ fone: '1198765432', codigo_pais: '55' }] }, 'telefone.invalidoCadastro'],
    ['telefone salvo inválido passa', { telefones: [{ id: 9, fone: '1198765432', codigo_pais: '55' }] }, null],
    ['nenhum telefone ativo', { telefones: [{ id: 9, fone: '11987654321', codigo_pais: '55', ativo: false }] }, 'pessoas.telefoneObrigatorio'],
    ['e-mail novo vazio', { emails: [{ email: '', departamento_id: null }] }, 'Preencha ou remova os e-mails vazios'],
    ['e-mail salvo esvaziado', { emails: [{ id: 1, email: ' ', departamento_id: 1 }] }, 'E-mail é obrigatório quando adicionado'],
    ['e-mail sem departamento', { emails: [{ email: 'a@b.com', departamento_id: null }] }, 'Informe o departamento de todos os e-mails'],
    ['rede social sem link', { redes_sociais: [{ midia_id: 1, link: '' }] }, 'Informe o link/usuário da rede social'],
    ['dois e-mails sem principal', { emails: [{ email: 'a@b.com', departamento_id: 1 }, { email: 'c@b.com', departamento_id: 1 }] }, 'Selecione qual é o e-mail principal'],
    ['endereço novo vazio', { enderecos: [{ uf: '', cep: '' }] }, 'Preencha ou remova os endereços vazios'],
    ['endereço só com UF passa', { enderecos: [{ uf: 'SP' }] }, null],
    ['telefones duplicados com DDI 55', { telefones: [{ fone: '11987654321', codigo_pais: '55' }, { fone: '(11) 98765-4321', codigo_pais: '55' }] }, 'Remova a duplicata — telefone 11987654321'],
    ['mesmos dígitos com DDI 595 não duplicam', { telefones: [{ fone: '11987654321', codigo_pais: '55' }, { id: 4, fone: '11987654321', codigo_pais: '595' }] }, null],
    [
      'endereços duplicados pelo CEP e número',
      { enderecos: [{ cep: '01310-100', numero: '10', endereco: 'AV PAULISTA', principal: true }, { cep: '01310100', numero: '10', endereco: 'AVENIDA PAULISTA' }] },
      'Remova a duplicata — endereço AVENIDA PAULISTA, 10',
    ],
    ['dois endereços sem principal', { enderecos: [{ cep: '01310100', numero: '1' }, { cep: '20040002', numero: '2' }] }, 'Selecione qual é o endereço principal'],
  ])('%s', (_, extra, esperada, ctx = BR) => expect(mensagem(valida(extra), ctx)).toBe(esperada))

  it('a mesma física de uma palavra é aceita numa pessoa existente', () => {
    expect(mensagem(valida({ razao: 'MARIA' }), { ...BR, id: 7 })).toBeNull()
  })

  it('modo Paraguai: nome de 4 a 255, natureza, RUC, tipo e número do documento', () => {
    const py = (extra: Partial<DadosFormularioPessoa>) => valida({ dados_py: { natureza: { codigo: '2' }, documento: { tipo: '1' } }, cpf_cnpj: '4567890', ...extra })
    expect(mensagem(py({ razao: 'A B' }), BR)).toBeNull()
    expect(mensagem(py({ razao: 'A B' }), PY)).toBe('O nome deve ter de 4 a 255 caracteres')
    expect(mensagem(py({ dados_py: {} }), PY)).toBe('Informe se o cliente é Contribuinte ou Não Contribuinte')
    expect(mensagem(py({ dados_py: { natureza: { codigo: '1' } }, cpf_cnpj: '' }), PY)).toBe('Contribuinte exige o RUC')
    expect(mensagem(py({ dados_py: { natureza: { codigo: '2' } } }), PY)).toBe('Informe o Tipo de documento')
    expect(mensagem(py({ cpf_cnpj: ' ' }), PY)).toBe('Informe o número do documento')
    // outside Paraguay mode the IE rules hold, inside they do not
    expect(mensagem(py({ tipo_pessoa: 'j', dados_brasil: { insc_estadual: 'ISENTO' } }), PY)).toBeNull()
  })

  it('marcas: o telefone novo inválido e cada duplicata pela posição; a pendência de arquivo', () => {
    const r = validarFormularioPessoa(valida({ telefones: [{ fone: '11987654321', codigo_pais: '55' }, { fone: '1191234567', codigo_pais: '55' }] }), BR)
    expect(r.ok).toBe(false)
    expect([...r.marcas].sort()).toEqual(['fone-inv-1', 'telefones_invalido'])
    const dup = validarFormularioPessoa(
      valida({ emails: [{ email: 'A@x.com', departamento_id: 1, principal: true }, { email: 'b@x.com', departamento_id: 1 }, { email: 'a@x.com ', departamento_id: 1 }] }),
      BR,
    )
    expect(dup).toMatchObject({ ok: false, mensagem: 'Remova a duplicata — e-mail a@x.com', aba: 'contato' })
    expect([...dup.marcas].sort()).toEqual(['email-dup-0', 'email-dup-2'])
    expect(validarFormularioPessoa(valida(), { ...BR, arquivoPendente: true })).toMatchObject({ mensagem: 'Conclua ou cancele o envio do arquivo pendente', aba: 'arquivos' })
  })

  it('um único e-mail e um único endereço ativos viram principais', () => {
    const r = validarFormularioPessoa(valida({ emails: [{ email: 'a@b.com', departamento_id: 1 }], enderecos: [{ id: 1, cep: '1', ativo: false }, { cep: '01310100', numero: '1' }] }), BR)
    expect(r.ok && r.dados.emails[0].principal).toBe(true)
    expect(r.ok && r.dados.enderecos.map((e) => e.principal)).toEqual([undefined, true])
  })
})

describe('registro, endereço principal e corpo', () => {
  const registro = {
    id: 7,
    nome: 'COMERCIAL ALVORADA LTDA',
    tipo_pessoa: 'j',
    rg_ie: ' 110042490114 ',
    cpf_cnpj: '11222333000181',
    nascimento_fundacao: '2004-03-22T00:00:00',
    cliente: 1,
    fornecedor: true,
    obs: 'Cliente antigo',
    datacriacao: '2020-01-01T10:00:00',
    notas: [{ id: 2, mensagem: 'Ligar', usuario: 'ana' }],
    enderecos: [
      { id: 1, cep: '80010000', tipo: 'COBRANCA', dados: { ordem: 2 }, principal: 0, ibge: 4106902 },
      { id: 2, cep: '80010001', tipo: 'galpão', dados: { ordem: 0 }, principal: 1 },
      { id: 3, cep: '80010002', ativo: false },
      { id: 4, cep: '80010003' },
    ],
    fones: [{ id: 5, fone: '4132325050' }, { id: 6, fone: '41', ativo: false }],
    emails: [{ id: 8, email: 'COMPRAS@X.COM', principal: 1 }],
    segmentos: [2, { id: 3 }, { segmento_id: 4 }, null],
    regiao_id: 2,
    imagem_url: 'http://x/f.jpg',
  }

  it('formularioDoRegistro', () => {
    const { dados, situacao, notas, criadoEm, imagens } = formularioDoRegistro(registro)
    expect(dados).toMatchObject({ razao: 'COMERCIAL ALVORADA LTDA', nascimento_fundacao: '2004-03-22', cliente: true, fornecedor: true, regiao: '2', segmentos: [2, 3, 4] })
    expect(dados.dados_brasil).toMatchObject({ insc_estadual: '110042490114', identidade: null })
    expect(dados.enderecos.map((e) => [e.id, e.tipo, e.principal, e.ibge])).toEqual([
      [2, 'comercial', true, ''],
      [1, 'cobranca', false, '4106902'],
      [4, 'comercial', false, ''],
    ])
    expect(dados.telefones).toEqual([{ id: 5, fone: '4132325050', codigo_pais: '55', ativo: true }])
    expect(dados.emails[0]).toMatchObject({ email: 'compras@x.com', principal: true, departamento_id: null })
    expect(notas.map((n) => [n.id, n.usuario])).toEqual([
      ['obs', 'Observação'],
      [2, 'ana'],
    ])
    expect(situacao).toMatchObject({ ativo: true, lead: false, limitecredito: null })
    expect(criadoEm).toBe('2020-01-01T10:00:00')
    expect(imagens).toEqual([{ id: null, ativo: true, arquivo_id: null, url: 'http://x/f.jpg' }])
  })

  it('normalizarPrincipal e moverEndereco', () => {
    const lista = [{ id: 1, principal: true }, { id: 2, ativo: false, principal: true }, { id: 3 }, { id: 4 }]
    expect(normalizarPrincipal(lista).map((e) => e.principal)).toEqual([true, false, false, false])
    expect(moverEndereco(lista, 3, 0).map((e) => [e.id, e.principal])).toEqual([
      [4, true],
      [1, false],
      [2, false],
      [3, false],
    ])
    expect(normalizarPrincipal<{ id: number; ativo?: boolean; principal?: boolean }>([{ id: 1, ativo: false }, { id: 2 }]).map((e) => e.principal)).toEqual([false, true])
  })

  it('corpoDaPessoa', () => {
    const d = valida({
      cpf_cnpj: '529.982.247-25',
      dados_brasil: { identidade: ' 12.345 ', insc_estadual: 'x', outra: 'mantida' },
      telefones: [{ id: 5, fone: '(11) 98765-4321', codigo_pais: '55', contato: null }, { fone: '', codigo_pais: '55' }, { id: 6, fone: '1133334444', codigo_pais: '55', ativo: false }],
      enderecos: [{ uf: 'SP' }, { cep: '01310100', numero: '1', dados: null }, { cep: '20040002', numero: '2', principal: true }],
      segmentos: [1, null as unknown as number],
      regiao: '3',
      comissao_venda: '2.5',
    })
    const corpo = corpoDaPessoa(d, { ...BR, imagens: [] })
    expect(corpo).toMatchObject({ cpf_cnpj: '52998224725', rg_ie: ' 12.345 ', produtor_rural: 'N', sexo: null, regiao_id: 3, aliq_comissao_venda: 2.5, aliq_comissao_os: null, segmentos: [1], nascimento_fundacao: null })
    expect('lead' in corpo).toBe(false)
    expect(corpo.dados).toEqual({ brasil: { identidade: '12.345', insc_estadual: 'x', outra: 'mantida', produtor_rural: false, contribuinteIcms: 'nao_contribuinte' } })
    expect(corpo.fones).toEqual([
      { id: 5, fone: '11987654321', codigo_pais: '55', contato: '', ativo: true },
      { id: 6, fone: '1133334444', codigo_pais: '55', contato: '', ativo: false },
    ])
    const enderecos = corpo.enderecos as Record<string, unknown>[]
    expect(enderecos.map((e) => [e.cep, e.principal, (e.dados as { ordem: number }).ordem, 'id' in e])).toEqual([
      ['01310100', false, 0, false],
      ['20040002', false, 1, false],
    ])
    // the first (UF-only) row was the principal once normalised, and is not sent
    expect(corpoDaPessoa(d, { ...BR, id: 3, imagens: [], lead: true }).lead).toBe(true)
    const py = corpoDaPessoa(valida({ cpf_cnpj: '80012345-6', dados_py: { natureza: { codigo: '1' }, documento: { tipo: '2' } } }), { ...PY, imagens: [] })
    expect(py).toMatchObject({ cpf_cnpj: '800123456', dados: { paraguai: { natureza: { codigo: '1' } } } })
  })

  it('tipo pelo documento e valores da criação rápida', () => {
    expect([tipoPeloDocumento('529.982.247-25'), tipoPeloDocumento('11.222.333/0001-81'), tipoPeloDocumento('123')]).toEqual(['f', 'j', null])
    expect(valoresIniciaisDoRapido({ tipo_pessoa: 'f', razao: 'ANA LIMA', sexo: 'N', cpf_cnpj: '', codigo_pais: '55', fone: '11987654321' })).toEqual({
      tipo_pessoa: 'f',
      razao: 'ANA LIMA',
      sexo: 'none',
      cpf_cnpj: '',
      telefones: [{ fone: '11987654321', codigo_pais: '55', contato: '' }],
    })
    expect(formularioNovo({}, ['cliente', 'fornecedor'])).toMatchObject({ cliente: true, fornecedor: false })
    expect(formularioNovo({}, ['fornecedor'])).toMatchObject({ cliente: false, fornecedor: true })
  })

  it('consultarDocumento: curto, não achado, achado mesclado, RUC inativo, falha', async () => {
    const d = valida({ cpf_cnpj: '1144477700016', telefones: [{ id: 1, fone: '4832240000', codigo_pais: '55' }] })
    expect(await consultarDocumento({ ...d, cpf_cnpj: '1234567890' }, BR, async () => null)).toEqual({ tipo: 'erro', mensagem: 'Informe um CPF ou CNPJ válido' })
    expect(await consultarDocumento({ ...d, cpf_cnpj: '12345' }, PY, async () => null)).toEqual({ tipo: 'erro', mensagem: 'Informe o RUC' })
    expect(await consultarDocumento(d, BR, async () => null)).toEqual({ tipo: 'nada' })
    const achado = await consultarDocumento(d, BR, async () => ({
      nome: 'PADARIA LTDA',
      fantasia: '',
      contribuinte_icms: ' Contribuinte ',
      insc_estadual: '254',
      insc_estadual_uf: 'SC',
      enderecos: [{ cep: '88015200', numero: '321', endereco: 'RUA A', ibge: 4205407 }, { cep: '', endereco: 'CALLE', pais: 'PARAGUAI' }],
      fones: [{ fone: '(48) 3224-0000' }, { fone: '4899990000' }],
      emails: [{ email: 'x@y.com' }],
    }))
    expect(achado.tipo).toBe('ok')
    if (achado.tipo !== 'ok') return
    expect(achado.aviso).toBeNull()
    const m = achado.mesclar({ ...d, apelido: 'DIGITADO DEPOIS' })
    expect(m).toMatchObject({ razao: 'PADARIA LTDA', fantasia: '', apelido: 'DIGITADO DEPOIS', dados_tela: { inscricao: { uf: 'SC', tipo: null } } })
    expect(m.dados_brasil).toMatchObject({ insc_estadual: '254', contribuinteIcms: 'contribuinte' })
    expect(m.enderecos).toEqual([{ cep: '88015200', endereco: 'RUA A', numero: '321', complemento: '', bairro: '', cidade: '', uf: '', ibge: '4205407', pais: 'BRASIL', pais_id: 1058 }])
    expect(m.telefones.map((f) => [f.id, f.fone])).toEqual([
      [1, '4832240000'],
      [undefined, '4899990000'],
    ])
    const ruc = await consultarDocumento({ ...d, cpf_cnpj: '80099999-1' }, PY, async () => ({ nome: 'X', estado: 'SUSPENSION', estado_descricao: 'Suspensión temporal', ativo: false, ruc: '1' }))
    expect(ruc).toMatchObject({ tipo: 'ok', aviso: 'RUC Suspensión temporal — só ACTIVO opera' })
    expect(await consultarDocumento(d, BR, async () => Promise.reject(new Error('Erro 500')))).toEqual({ tipo: 'erro', mensagem: 'Erro 500' })
  })
})
