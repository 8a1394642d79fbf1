// People of the back office under /relationship/person: the full record built from the
// seeded people tables, creation and change (written back into those tables, so the
// next data download carries them), inactivation, notes, the audit trail, the document
// and CEP look-ups, the support lists of the person form and the creation of their
// items, the country and Paraguayan libraries, and the file upload the form uses.
//
// The short lists (/general/short-list) and the libraries (/platform/library/list) are
// shared by every area: each adds its lists to `contexto.listasCurtas` and
// `contexto.bibliotecas`, and the first area to load registers the route.
import { randomUUID } from 'node:crypto'

const CEPS = {
  '01310100': { endereco: 'AVENIDA PAULISTA', bairro: 'BELA VISTA', cidade: 'SÃO PAULO', uf: 'SP', ibge: 3550308 },
  '04538133': { endereco: 'RUA GOMES DE CARVALHO', bairro: 'VILA OLÍMPIA', cidade: 'SÃO PAULO', uf: 'SP', ibge: 3550308 },
  '20040002': { endereco: 'RUA DA ASSEMBLEIA', bairro: 'CENTRO', cidade: 'RIO DE JANEIRO', uf: 'RJ', ibge: 3304557 },
  '80010000': { endereco: 'RUA XV DE NOVEMBRO', bairro: 'CENTRO', cidade: 'CURITIBA', uf: 'PR', ibge: 4106902 },
  '30130010': { endereco: 'AVENIDA AFONSO PENA', bairro: 'CENTRO', cidade: 'BELO HORIZONTE', uf: 'MG', ibge: 3106200 },
  '13025320': { endereco: 'RUA CORONEL QUIRINO', bairro: 'CAMBUÍ', cidade: 'CAMPINAS', uf: 'SP', ibge: 3509502 },
  '88015200': { endereco: 'RUA FELIPE SCHMIDT', bairro: 'CENTRO', cidade: 'FLORIANÓPOLIS', uf: 'SC', ibge: 4205407 },
}

// What a registry look-up knows of documents that are not people of the shop yet.
const REGISTRO_PUBLICO = {
  '11444777000161': {
    nome: 'PADARIA PAO QUENTE LTDA',
    fantasia: 'PAO QUENTE',
    nascimento_fundacao: '2011-05-20',
    insc_estadual: '254712345',
    insc_estadual_uf: 'SC',
    insc_estadual_tipo: 'Normal',
    contribuinte_icms: 'Contribuinte',
    enderecos: [{ cep: '88015200', endereco: 'RUA FELIPE SCHMIDT', numero: '321', bairro: 'CENTRO', cidade: 'FLORIANÓPOLIS', uf: 'SC', ibge: 4205407, pais: 'BRASIL' }],
    fones: [{ fone: '4832240000' }],
    emails: [{ email: 'contato@paoquente.com.br' }],
    responsaveis: [{ nome: 'HELENA MARQUES' }],
  },
  '80099999': {
    nome: 'COMERCIAL GUARANI S.A.',
    ruc: '80099999-1',
    estado: 'SUSPENSION TEMPORAL',
    estado_descricao: 'Suspensión temporal',
    ativo: false,
    faturador_eletronico: true,
    enderecos: [],
  },
}

const PAISES = [
  { id: 1058, pais: 'BRASIL', codigo_pais: '1058', iso2: 'br' },
  { id: 5860, pais: 'PARAGUAI', codigo_pais: '5860', iso2: 'py' },
  { id: 639, pais: 'ARGENTINA', codigo_pais: '0639', iso2: 'ar' },
  { id: 8451, pais: 'URUGUAI', codigo_pais: '8451', iso2: 'uy' },
  { id: 9946, pais: 'A DESIGNAR', codigo_pais: '9946', iso2: '' },
]

const DDIS = [
  { id: 1, codigo: '55', pais: 'Brasil', iso2: 'br' },
  { id: 2, codigo: '595', pais: 'Paraguai', iso2: 'py' },
  { id: 3, codigo: '54', pais: 'Argentina', iso2: 'ar' },
  { id: 4, codigo: '598', pais: 'Uruguai', iso2: 'uy' },
  { id: 5, codigo: '1', pais: 'Estados Unidos', iso2: 'us' },
]

const PARAGUAI = {
  py_pais: [{ codigo: 'PRY', nome: 'PARAGUAY' }, { codigo: 'BRA', nome: 'BRASIL' }],
  py_departamento: [
    { codigo: '0', nome: 'CAPITAL' },
    { codigo: '10', nome: 'ALTO PARANA' },
    { codigo: '11', nome: 'CENTRAL' },
  ],
  py_distrito: [
    { codigo: '1', nome: 'ASUNCION', departamento_codigo: '0' },
    { codigo: '101', nome: 'CIUDAD DEL ESTE', departamento_codigo: '10' },
    { codigo: '102', nome: 'HERNANDARIAS', departamento_codigo: '10' },
    { codigo: '111', nome: 'SAN LORENZO', departamento_codigo: '11' },
    { codigo: '112', nome: 'LUQUE', departamento_codigo: '11' },
  ],
  py_cidade: [
    { codigo: '1', nome: 'ASUNCION (DISTRITO)', distrito_codigo: '1' },
    { codigo: '1011', nome: 'CIUDAD DEL ESTE', distrito_codigo: '101' },
    { codigo: '1012', nome: 'PRESIDENTE FRANCO', distrito_codigo: '101' },
    { codigo: '1021', nome: 'HERNANDARIAS', distrito_codigo: '102' },
    { codigo: '1111', nome: 'SAN LORENZO', distrito_codigo: '111' },
    { codigo: '1121', nome: 'LUQUE', distrito_codigo: '112' },
  ],
  py_dominio: [
    { dominio: 'tipo_receptor', codigo: 1, descricao: 'Contribuyente' },
    { dominio: 'tipo_receptor', codigo: 2, descricao: 'No contribuyente' },
    { dominio: 'doc_identidade_receptor', codigo: 1, descricao: 'Cédula paraguaya' },
    { dominio: 'doc_identidade_receptor', codigo: 2, descricao: 'Pasaporte' },
    { dominio: 'doc_identidade_receptor', codigo: 3, descricao: 'Cédula extranjera' },
  ],
}

const LISTAS_DO_CADASTRO = {
  pessoa_segmento: [{ id: 1, descricao: 'VAREJO' }, { id: 2, descricao: 'ATACADO' }, { id: 4, descricao: 'MODA PRAIA' }],
  cargo: [{ id: 1, descricao: 'SÓCIO' }, { id: 2, descricao: 'GERENTE' }, { id: 3, descricao: 'COMPRADOR' }],
  pessoa_regiao: [{ id: 1, descricao: 'CENTRO' }, { id: 2, descricao: 'ZONA SUL' }],
  pessoa_carteira: [{ id: 1, descricao: 'CARTEIRA OURO' }, { id: 2, descricao: 'CARTEIRA PRATA' }],
  departamento: [{ id: 1, descricao: 'FINANCEIRO' }, { id: 2, descricao: 'COMPRAS' }, { id: 3, descricao: 'PESSOAL' }],
  regime_tributacao: [{ id: 1, descricao: 'SIMPLES NACIONAL' }, { id: 3, descricao: 'REGIME NORMAL' }],
  pessoa_atividade: [{ id: 1, descricao: 'COMÉRCIO' }, { id: 2, descricao: 'INDÚSTRIA' }],
  pessoa_finalidade: [{ id: 1, descricao: 'CONSUMO' }, { id: 2, descricao: 'REVENDA' }],
  contribuinte_tributacao: [{ id: 1, descricao: 'CONTRIBUINTE' }, { id: 2, descricao: 'NÃO CONTRIBUINTE' }],
  redes_sociais: [{ id: 1, descricao: 'INSTAGRAM' }, { id: 2, descricao: 'FACEBOOK' }, { id: 3, descricao: 'WHATSAPP' }],
  vendedores: [{ id: 101, descricao: 'DEMO' }, { id: 102, descricao: 'ÂNGELA' }],
  tipo_arquivo: [{ id: 1, descricao: 'CONTRATO' }, { id: 2, descricao: 'DOCUMENTO PESSOAL' }, { id: 3, descricao: 'COMPROVANTE' }],
}

const OPCOES = {
  '/relationship/segment': 'pessoa_segmento',
  '/relationship/region': 'pessoa_regiao',
  '/relationship/department': 'departamento',
  '/relationship/social-network': 'redes_sociais',
  '/relationship/position': 'cargo',
}

const LISTAS_DA_PESSOA = ['enderecos', 'fones', 'emails', 'responsaveis', 'redes_sociais', 'vendedores', 'vinculos', 'empresas', 'arquivos', 'imagens']

const digitos = (v) => String(v ?? '').replace(/\D/g, '')
const alfanumerico = (v) => String(v ?? '').replace(/[^0-9A-Za-z]/g, '')
const copia = (v) => structuredClone(v)

/** Registers a route once, whichever area comes first; `exemplo` is a path it answers. */
function registrarUmaVez(roteador, rota, exemplo = rota.caminho) {
  if (!roteador.achar(rota.metodo, exemplo)) roteador.adicionar(rota)
}

export function registrar(roteador, contexto) {
  const { dados, agoraS, FalhaHttp } = contexto
  const linhas = (t) => (dados.linhas[t] ??= [])
  const agoraIso = () => new Date(agoraS() * 1000).toISOString().slice(0, 19)

  contexto.listasCurtas ??= {}
  for (const [nome, lista] of Object.entries(LISTAS_DO_CADASTRO)) contexto.listasCurtas[nome] ??= copia(lista)
  contexto.bibliotecas ??= {}
  Object.assign(contexto.bibliotecas, { pais_ibge: PAISES, codigo_pais_ddi: DDIS, ...PARAGUAI })
  contexto.arquivos ??= new Map()

  const proximo = {}
  const novoId = (tabela, inicio = 1) => {
    proximo[tabela] ??= Math.max(inicio - 1, ...linhas(tabela).map((l) => Number(l.id) || 0), 0)
    proximo[tabela] += 1
    return proximo[tabela]
  }

  // The full records: the seeded people tables with what this back office keeps beside them.
  const extras = new Map()
  const extra = (id) => {
    if (!extras.has(id)) extras.set(id, { responsaveis: [], redes_sociais: [], vendedores: [], vinculos: [], empresas: [], arquivos: [], imagens: [], notas: [], log: [], dados: {}, resto: {} })
    return extras.get(id)
  }
  const daPessoa = (t, id) => linhas(t).filter((l) => Number(l.pessoa_id) === id)

  function registro(id) {
    const p = linhas('pessoas').find((l) => Number(l.id) === id)
    if (!p) return null
    const x = extra(id)
    const dados = { ...copia(x.dados) }
    const enderecos = daPessoa('pessoas_endereco', id).map((e) => ({ ...copia(e), tipo: e.tipo ?? null, dados: e.dados ?? null }))
    return {
      ...copia(x.resto),
      ...copia(p),
      cliente: p.cliente === 1 || p.cliente === true,
      fornecedor: p.fornecedor === 1 || p.fornecedor === true,
      ativo: !(p.ativo === 0 || p.ativo === false),
      programa_cashback: p.programa_cashback === 1 || p.programa_cashback === true,
      clube_ativacao: p.clube_ativacao === 1 || p.clube_ativacao === true,
      dados,
      enderecos,
      fones: daPessoa('pessoas_fone', id).map(copia),
      emails: daPessoa('pessoas_email', id).map(copia),
      ...Object.fromEntries(['responsaveis', 'redes_sociais', 'vendedores', 'vinculos', 'empresas', 'arquivos', 'imagens'].map((k) => [k, copia(x[k])])),
      notas: copia(x.notas),
      datacriacao: x.resto.datacriacao ?? p.atualizado_em ?? null,
      dataatualizacao: p.atualizado_em ?? null,
    }
  }

  function falhaDeValidacao(corpo, idAtual) {
    if (!corpo || typeof corpo !== 'object' || Array.isArray(corpo)) return 'Corpo inválido.'
    if (typeof corpo.nome !== 'string' || corpo.nome.trim() === '') return 'O campo nome é obrigatório.'
    if (!['f', 'j', 'e'].includes(String(corpo.tipo_pessoa ?? '').toLowerCase())) return 'O campo tipo_pessoa é obrigatório.'
    const doc = alfanumerico(corpo.cpf_cnpj)
    if (doc) {
      const outra = linhas('pessoas').find(
        (l) => Number(l.id) !== idAtual && alfanumerico(l.cpf_cnpj) === doc && !(l.ativo === 0 || l.ativo === false),
      )
      if (outra) return `Já existe uma pessoa cadastrada com o documento ${doc} (código ${outra.id}).`
    }
    for (const k of LISTAS_DA_PESSOA) if (corpo[k] !== undefined && !Array.isArray(corpo[k])) return `O campo ${k} deve ser uma lista.`
    return null
  }

  // Writes one child list into its seeded table: rows with an id are changed (a row of
  // another person is refused), rows without one are added.
  function gravarFilhas(tabela, pessoaId, lista, colunas) {
    for (const r of lista ?? []) {
      const linha = Object.fromEntries(colunas.map((c) => [c, r[c] ?? null]))
      linha.ativo = r.ativo === false ? 0 : 1
      if ('principal' in linha) linha.principal = r.principal ? 1 : 0
      if (r.id !== undefined && r.id !== null) {
        const i = linhas(tabela).findIndex((l) => Number(l.id) === Number(r.id))
        if (i < 0 || Number(linhas(tabela)[i].pessoa_id) !== pessoaId) throw new FalhaHttp(400, `Registro ${r.id} de ${tabela} não pertence a esta pessoa.`)
        linhas(tabela)[i] = { ...linhas(tabela)[i], ...linha, id: Number(r.id), pessoa_id: pessoaId }
      } else linhas(tabela).push({ ...linha, id: novoId(tabela), pessoa_id: pessoaId })
    }
  }

  function gravarExtras(x, lista, chave) {
    const atuais = x[chave]
    let proximoLocal = Math.max(0, ...atuais.map((r) => Number(r.id) || 0))
    for (const r of lista ?? []) {
      if (r.id !== undefined && r.id !== null) {
        const i = atuais.findIndex((a) => Number(a.id) === Number(r.id))
        if (i < 0) throw new FalhaHttp(400, `Registro ${r.id} de ${chave} não pertence a esta pessoa.`)
        atuais[i] = { ...atuais[i], ...copia(r) }
      } else atuais.push({ ...copia(r), id: ++proximoLocal, ativo: r.ativo !== false })
    }
  }

  const COLUNAS_PESSOA = ['nome', 'fantasia', 'cpf_cnpj', 'rg_ie', 'tipo_pessoa', 'nascimento_fundacao', 'segmentos', 'classificacoes', 'pais_id']

  function gravar(id, corpo, { nova }) {
    const tabela = linhas('pessoas')
    const i = tabela.findIndex((l) => Number(l.id) === id)
    const antes = i >= 0 ? tabela[i] : { id, ativo: 1, score_condicional: 500, ultima_compra: null }
    const linha = { ...antes }
    for (const c of COLUNAS_PESSOA) if (c in corpo) linha[c] = corpo[c] ?? null
    linha.cpf_cnpj = alfanumerico(corpo.cpf_cnpj) || null
    linha.tipo_pessoa = String(corpo.tipo_pessoa).toLowerCase()
    for (const c of ['cliente', 'fornecedor', 'programa_cashback']) if (c in corpo) linha[c] = corpo[c] ? 1 : 0
    if ('clube_ativacao' in corpo) linha.clube_ativacao = corpo.clube_ativacao ? 1 : 0
    linha.colaborador ??= 0
    linha.atualizado_em = agoraIso()
    if (i >= 0) tabela[i] = linha
    else tabela.push(linha)
    gravarFilhas('pessoas_endereco', id, corpo.enderecos, ['cep', 'endereco', 'numero', 'complemento', 'bairro', 'cidade', 'uf', 'ibge', 'pais', 'pais_id', 'tipo', 'principal', 'dados', 'py_estabelecimento'])
    gravarFilhas('pessoas_fone', id, corpo.fones, ['fone', 'codigo_pais', 'contato', 'principal'])
    gravarFilhas('pessoas_email', id, corpo.emails, ['email', 'departamento_id', 'contato', 'principal'])
    const x = extra(id)
    for (const k of ['responsaveis', 'redes_sociais', 'vendedores', 'vinculos', 'empresas', 'arquivos', 'imagens']) gravarExtras(x, corpo[k], k)
    if (corpo.dados && typeof corpo.dados === 'object') x.dados = copia(corpo.dados)
    const fora = new Set([...COLUNAS_PESSOA, ...LISTAS_DA_PESSOA, 'dados', 'cliente', 'fornecedor', 'programa_cashback', 'clube_ativacao', 'id', 'ativo'])
    for (const [k, v] of Object.entries(corpo)) if (!fora.has(k)) x.resto[k] = copia(v)
    if (nova) x.resto.datacriacao = agoraIso()
    x.log.push({ id: x.log.length + 1, acao: nova ? 'criacao' : 'alteracao', datacriacao: agoraIso(), corpo: copia(corpo) })
  }

  const porId = (ctx) => {
    const id = Number(ctx.params[0])
    if (!registro(id)) throw new FalhaHttp(404, 'Pessoa não encontrada.')
    return id
  }
  const usuarioDe = (ctx) => ctx.jwt?.sub ?? 'usuário'

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/relationship\/person\/cep\/([^/]*)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const cep = CEPS[digitos(ctx.params[0])]
      return { status: 200, json: cep ? { encontrado: true, ...cep, pais: 'BRASIL' } : { encontrado: false } }
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/relationship\/person\/query\/([^/]+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const doc = alfanumerico(ctx.params[0])
      const pessoa = linhas('pessoas').find((l) => alfanumerico(l.cpf_cnpj) === doc)
      if (pessoa) return { status: 200, json: registro(Number(pessoa.id)) }
      const publico = REGISTRO_PUBLICO[doc]
      if (publico) return { status: 200, json: { cpf_cnpj: doc, ...copia(publico) } }
      return { status: 404, json: { error: true, msg: 'Documento não encontrado.' } }
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/relationship\/person\/(\d+)\/log$/,
    autenticacao: 'bearer',
    tratar: (ctx) => ({ status: 200, json: copia(extra(porId(ctx)).log) }),
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: /^\/relationship\/person\/(\d+)\/notes$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const id = porId(ctx)
      const { mensagem } = ctx.json() ?? {}
      if (typeof mensagem !== 'string' || !mensagem.trim()) throw new FalhaHttp(400, 'O campo mensagem é obrigatório.')
      const x = extra(id)
      const nota = { id: x.notas.length + 1, mensagem, usuario: usuarioDe(ctx), datacriacao: agoraIso() }
      x.notas.push(nota)
      return { status: 201, json: { id: nota.id } }
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/relationship\/person\/(\d+)$/,
    autenticacao: 'bearer',
    tratar: (ctx) => ({ status: 200, json: registro(porId(ctx)) }),
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/relationship/person',
    autenticacao: 'bearer',
    tratar(ctx) {
      const corpo = ctx.json()
      const falha = falhaDeValidacao(corpo, null)
      if (falha) return { status: 400, json: { error: true, msg: falha } }
      const id = novoId('pessoas', 1000)
      gravar(id, corpo, { nova: true })
      return { status: 201, json: { error: false, msg: 'Pessoa cadastrada.', data: { id } } }
    },
  })

  roteador.adicionar({
    metodo: 'PUT',
    caminho: /^\/relationship\/person\/(\d+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const id = porId(ctx)
      const corpo = ctx.json()
      const falha = falhaDeValidacao(corpo, id)
      if (falha) return { status: 400, json: { error: true, msg: falha } }
      gravar(id, corpo, { nova: false })
      return { status: 200, json: { error: false, msg: 'Pessoa atualizada.' } }
    },
  })

  roteador.adicionar({
    metodo: 'DELETE',
    caminho: /^\/relationship\/person\/(\d+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const id = porId(ctx)
      const motivo = String(ctx.cabecalho('motivo') ?? '').trim()
      if (!motivo) throw new FalhaHttp(400, 'Informe o motivo da inativação.')
      const tabela = linhas('pessoas')
      const i = tabela.findIndex((l) => Number(l.id) === id)
      tabela[i] = { ...tabela[i], ativo: 0, atualizado_em: agoraIso() }
      extra(id).log.push({ id: extra(id).log.length + 1, acao: 'inativacao', motivo, datacriacao: agoraIso() })
      return { status: 200, json: { error: false, msg: 'Pessoa inativada.' } }
    },
  })

  for (const [caminho, lista] of Object.entries(OPCOES)) {
    roteador.adicionar({
      metodo: 'POST',
      caminho,
      autenticacao: 'bearer',
      tratar(ctx) {
        const { descricao } = ctx.json() ?? {}
        if (typeof descricao !== 'string' || !descricao.trim()) return { status: 400, json: { error: true, msg: 'O campo descricao é obrigatório.' } }
        const itens = (contexto.listasCurtas[lista] ??= [])
        if (itens.some((i) => String(i.descricao).toUpperCase() === descricao.trim().toUpperCase()))
          return { status: 400, json: { error: true, msg: 'Já existe um item com essa descrição.' } }
        const id = Math.max(0, ...itens.map((i) => Number(i.id) || 0)) + 1
        itens.push({ id, descricao })
        return { status: 201, json: { id } }
      },
    })
  }

  registrarUmaVez(roteador, {
    metodo: 'POST',
    caminho: '/general/short-list',
    autenticacao: 'bearer',
    tratar(ctx) {
      const { get } = ctx.json() ?? {}
      if (!Array.isArray(get)) return { status: 400, json: { error: true, msg: 'O campo get deve ser uma lista.' } }
      return { status: 200, json: Object.fromEntries(get.map((n) => [n, copia(contexto.listasCurtas[n] ?? [])])) }
    },
  })

  registrarUmaVez(roteador, {
    metodo: 'POST',
    caminho: '/platform/library/list',
    autenticacao: 'bearer',
    tratar(ctx) {
      const { listas } = ctx.json() ?? {}
      if (!Array.isArray(listas)) return { status: 400, json: { error: true, msg: 'O campo listas deve ser uma lista.' } }
      return { status: 200, json: Object.fromEntries(listas.map((n) => [n, copia(contexto.bibliotecas[n] ?? [])])) }
    },
  })

  // Uploads keep the file (bytes, name, type, bucket) and answer where it can be read again.
  registrarUmaVez(roteador, {
    metodo: 'POST',
    caminho: '/file/upload',
    autenticacao: 'bearer',
    tratar(ctx) {
      const tipo = String(ctx.cabecalho('content-type') ?? '')
      const limite = /boundary=(?:"([^"]+)"|([^;]+))/.exec(tipo)
      if (!limite) return { status: 400, json: { error: true, msg: 'Envie o arquivo como multipart/form-data.' } }
      const partes = lerMultipart(ctx.corpo, limite[1] ?? limite[2])
      const arquivo = partes.find((p) => p.arquivo)
      if (!arquivo || !arquivo.conteudo.length) return { status: 400, json: { error: true, msg: 'Nenhum arquivo enviado.' } }
      const campos = Object.fromEntries(partes.filter((p) => !p.arquivo).map((p) => [p.nome, p.conteudo.toString('utf8')]))
      const id = randomUUID()
      const registroArquivo = {
        id,
        nome: arquivo.nomeArquivo,
        tipo: arquivo.tipo,
        bucket: campos.bucket ?? ctx.cabecalho('bucketaws') ?? null,
        campos,
        bytes: arquivo.conteudo,
      }
      contexto.arquivos.set(id, registroArquivo)
      const extensao = /\.([A-Za-z0-9]+)$/.exec(arquivo.nomeArquivo ?? '')?.[1]?.toLowerCase() ?? null
      return {
        status: 201,
        json: { id, arquivo_id: id, url: `http://${ctx.cabecalho('host')}/file/${id}`, nome: arquivo.nomeArquivo, extensao, bucket: registroArquivo.bucket },
      }
    },
  })

  registrarUmaVez(roteador, {
    metodo: 'GET',
    caminho: /^\/file\/([0-9a-f-]{36})$/,
    autenticacao: 'nenhum',
    tratar(ctx) {
      const a = contexto.arquivos.get(ctx.params[0])
      if (!a) return { status: 404, json: { error: true, msg: 'Arquivo não encontrado.' } }
      return { status: 200, corpo: a.bytes, tipo: a.tipo ?? 'application/octet-stream' }
    },
  }, '/file/00000000-0000-0000-0000-000000000000')
}

/** The parts of a multipart/form-data body: {nome, nomeArquivo, tipo, arquivo, conteudo}. */
export function lerMultipart(corpo, limite) {
  const separador = Buffer.from('--' + limite)
  const partes = []
  let inicio = corpo.indexOf(separador)
  while (inicio >= 0) {
    const depois = inicio + separador.length
    if (corpo.slice(depois, depois + 2).toString() === '--') break
    const fim = corpo.indexOf(separador, depois)
    if (fim < 0) break
    const parte = corpo.slice(depois + 2, fim - 2)
    const corte = parte.indexOf('\r\n\r\n')
    if (corte >= 0) {
      const cabecalhos = parte.slice(0, corte).toString('utf8')
      const disposicao = /content-disposition:[^\r\n]*/i.exec(cabecalhos)?.[0] ?? ''
      const nome = /\bname="([^"]*)"/.exec(disposicao)?.[1] ?? ''
      const nomeArquivo = /\bfilename="([^"]*)"/.exec(disposicao)?.[1]
      const tipo = /content-type:\s*([^\r\n]+)/i.exec(cabecalhos)?.[1]?.trim() ?? null
      partes.push({ nome, nomeArquivo: nomeArquivo ?? null, tipo, arquivo: nomeArquivo !== undefined, conteudo: parte.slice(corte + 4) })
    }
    inicio = fim
  }
  return partes
}
