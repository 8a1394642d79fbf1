// The operators' notices under /workspace/notificacao: the list with its filters and
// pages (newest first), the unread count, and opening a notice (which marks it read).
// The short lists `grupo_termos` and `tipo_notificacao` name the products and kinds.
// Tests create a notice with `notificacoes.criar`, announced on the real-time socket as
// `notificacao_nova`, as the back office announces a new one.

const copia = (v) => JSON.parse(JSON.stringify(v))

const GRUPOS = [
  { id: 1, codigo: 'GRP1', descricao: 'Zelvor Orbe' },
  { id: 2, codigo: 'GRP2', descricao: 'Zelvor Contábil' },
  { id: 3, codigo: 'GRP3', descricao: 'Zelvor Agenda' },
]
const TIPOS = [
  { id: 1, codigo: 'venda_cancelada', descricao: 'Venda cancelada' },
  { id: 2, codigo: 'limite_alterado', descricao: 'Limite de crédito alterado' },
  { id: 3, codigo: 'liberacao_solicitada', descricao: 'Liberação solicitada' },
  { id: 4, codigo: 'termo_de_uso', descricao: 'Novos termos de uso' },
  { id: 5, codigo: 'aviso', descricao: 'Aviso' },
]

const CENTRO = { nomeresumido: 'Zelvor Centro', nome: 'Zelvor Demonstração Ltda', cnpj: '12345678000195' }
const OUTRA = { nomeresumido: 'Loja Norte', nome: 'Norte Comércio Ltda', cnpj: '98765432000110' }
const HORA = 3600 * 1000
const DIA = 24 * HORA

/** The company's calendar day of an instant (the seeded companies are at UTC-3). */
const diaDaEmpresa = (iso) => new Date(Date.parse(iso) - 3 * HORA).toISOString().slice(0, 10)

function semente(agora) {
  const em = (ms) => new Date(agora - ms).toISOString()
  const base = { grupo: 'GRP1', n_grupo: 'Zelvor Orbe', schema_info_id: 1, empresa: CENTRO, lida: false, data_leitura: null }
  const avisos = [
    {
      ...base,
      tipo: 'venda_cancelada',
      assunto: 'Venda 1042 cancelada',
      mensagem: 'A venda 1042 foi cancelada no caixa CAIXA 02.',
      datacriacao: em(20 * 60 * 1000),
      dados: { valor: 'R$ 189,90', numero: 1042, motivo: 'Cliente desistiu', usuario_cancelamento_nome: 'ANA SUPERVISORA', vendaId: 1042 },
    },
    {
      ...base,
      tipo: 'limite_alterado',
      assunto: 'Limite de crédito de MARIA DA SILVA SANTOS',
      mensagem: 'O limite de crédito foi aumentado.',
      datacriacao: em(2 * HORA),
      dados: { limiteAnterior: 'R$ 500,00', limiteNovo: 'R$ 1.500,00', limiteAnteriorNumero: 500, limiteNovoNumero: 1500, pessoa: 'MARIA DA SILVA SANTOS', usuario_alteracao_nome: 'GERENTE', pessoaId: 13 },
    },
    {
      ...base,
      tipo: 'liberacao_solicitada',
      assunto: 'Liberação de desconto',
      mensagem: 'Pedido de liberação de desconto acima do permitido.',
      datacriacao: em(DIA + HORA),
      dados: { tipo: 'Desconto', loja: 'Zelvor Centro', requerente: 'CAIXA 01', texto: '  Desconto de 15%\nna venda 1050  ', liberacaoId: 7 },
    },
    {
      ...base,
      tipo: 'venda_cancelada',
      assunto: 'Venda 88 cancelada em outra empresa',
      mensagem: 'A venda 88 foi cancelada.',
      schema_info_id: 9,
      empresa: OUTRA,
      datacriacao: em(DIA + 3 * HORA),
      lida: true,
      data_leitura: em(DIA),
      dados: { valor: 'R$ 45,00', numero: 88, motivo: 'Erro de digitação', usuario_cancelamento_nome: 'JOÃO', vendaId: 88 },
    },
    {
      ...base,
      grupo: 'GRP2',
      n_grupo: 'Zelvor Contábil',
      tipo: 'termo_de_uso',
      assunto: 'Novos termos de uso',
      mensagem: 'Os termos de uso do sistema contábil mudaram.',
      datacriacao: em(3 * DIA),
      dados: { prazoAceite: em(-10 * DIA), empresas: [CENTRO, { nome: 'Zelvor Bairro', cnpj: '12345678000276' }] },
    },
    {
      ...base,
      grupo: 'GRP3',
      n_grupo: 'Zelvor Agenda',
      tipo: 'lembrete_agenda',
      assunto: 'Reunião de equipe',
      mensagem: 'Reunião com a equipe de vendas.',
      datacriacao: em(8 * DIA + 2 * HORA),
      dados: { local_reuniao: 'Sala 2', participanteId: 4, inicio: '2026-12-20T14:30:00', confirmado: false, cpf_responsavel: '52998224725', convidados: [{ id: 1, nome: 'ANA' }, { id: 2, nome: 'BRUNO', setor: '—' }] },
    },
  ]
  // Older plain notices, enough for more than one page of the screen.
  for (let i = 0; i < 54; i++) {
    avisos.push({
      ...base,
      tipo: 'aviso',
      assunto: `Aviso ${String(i + 1).padStart(2, '0')}`,
      mensagem: `Comunicado número ${i + 1} da administração.`,
      datacriacao: em((10 + i) * DIA),
      lida: true,
      data_leitura: em((9 + i) * DIA),
      dados: {},
    })
  }
  return avisos.map((a, i) => ({ id: i + 1, ...a }))
}

export function registrar(roteador, contexto) {
  const { FalhaHttp, agoraS } = contexto
  contexto.listasCurtas ??= {}
  contexto.listasCurtas.grupo_termos ??= copia(GRUPOS)
  contexto.listasCurtas.tipo_notificacao ??= copia(TIPOS)
  let avisos = semente(agoraS() * 1000)

  contexto.notificacoes = {
    lista: () => avisos,
    /** A new notice, newest of all, announced on the socket. */
    criar(campos = {}) {
      const id = Math.max(0, ...avisos.map((a) => a.id)) + 1
      const aviso = {
        id,
        tipo: 'aviso',
        grupo: 'GRP1',
        n_grupo: 'Zelvor Orbe',
        schema_info_id: 1,
        empresa: CENTRO,
        assunto: `Aviso ${id}`,
        mensagem: '',
        dados: {},
        ...campos,
        datacriacao: new Date(agoraS() * 1000).toISOString(),
        lida: false,
        data_leitura: null,
      }
      avisos.unshift(aviso)
      contexto.emitir?.('notificacao_nova', { id })
      return aviso
    },
    reiniciar() {
      avisos = semente(agoraS() * 1000)
    },
  }

  const ordenados = () => [...avisos].sort((a, b) => Date.parse(b.datacriacao) - Date.parse(a.datacriacao) || b.id - a.id)
  const dia = (v) => (typeof v === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(v) ? v : null)

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/workspace/notificacao/list',
    autenticacao: 'bearer',
    tratar(ctx) {
      const f = ctx.json() ?? {}
      const limite = Number.isInteger(f.limite) && f.limite > 0 ? Math.min(f.limite, 200) : 20
      const pagina = Number.isInteger(f.pagina) && f.pagina > 0 ? f.pagina : 1
      if (f.data_inicial !== undefined && !dia(f.data_inicial)) throw new FalhaHttp(400, 'data_inicial deve ser AAAA-MM-DD.')
      if (f.data_final !== undefined && !dia(f.data_final)) throw new FalhaHttp(400, 'data_final deve ser AAAA-MM-DD.')
      const itens = ordenados().filter(
        (a) =>
          (f.apenas_nao_lidas !== true || !a.lida) &&
          (!f.grupo || a.grupo === f.grupo) &&
          (!f.data_inicial || diaDaEmpresa(a.datacriacao) >= f.data_inicial) &&
          (!f.data_final || diaDaEmpresa(a.datacriacao) <= f.data_final),
      )
      const paginas = Math.max(1, Math.ceil(itens.length / limite))
      return {
        status: 200,
        json: { itens: copia(itens.slice((pagina - 1) * limite, pagina * limite)), pagina, limite, total: itens.length, paginas, fim: pagina >= paginas },
      }
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: '/workspace/notificacao/unread',
    autenticacao: 'bearer',
    tratar: () => ({ status: 200, json: { nao_lidas: avisos.filter((a) => !a.lida).length } }),
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/workspace\/notificacao\/(\d+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const aviso = avisos.find((a) => a.id === Number(ctx.params[0]))
      if (!aviso) throw new FalhaHttp(404, 'Notificação não encontrada.')
      if (!aviso.lida) {
        aviso.lida = true
        aviso.data_leitura = new Date(agoraS() * 1000).toISOString()
      }
      return { status: 200, json: copia(aviso) }
    },
  })
}
