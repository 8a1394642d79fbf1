// The back office's vouchers: credit vouchers (by id, by the 12-digit barcode or by the
// offline code, a customer's list with its filters, the PDF), gift cards with their
// movements and statement PDF, and the customers' cashback balance and statement.
// Credit vouchers issued as change by a sale the terminal uploads join the list (the
// upload area hands them over through `contexto.vales`).

const EMPRESA = { empresa: 'Zelvor Demonstração Ltda', nomeresumido: 'Zelvor Centro', fantasia: 'Zelvor', cnpj: '12345678000195', endereco: 'Rua das Flores', numero: '100', cidade: 'Curitiba', uf: 'PR', telefone: '4133334444' }

const VALES_CREDITO = [
  { id: 42, codigooff: null, valor: '150.50', status: 'P', pessoa_id: 9, n_pessoa: 'LUCIA FERREIRA', empresa_id: 1, n_unidade: 'Zelvor Centro', dataemissao: '2026-03-02T14:20:00', origem: 'devolucao', origem_id: 7, devolucao_id: 7, referente: 'Troca de numeração', destino: null, destino_id: null, data_uso: null, message: null, datacriacao: '2026-03-02T14:20:00', dataatualizacao: '2026-03-02T14:20:00' },
  { id: 43, codigooff: 'A1B2', valor: '35.00', status: 'U', pessoa_id: 9, n_pessoa: 'LUCIA FERREIRA', empresa_id: 1, n_unidade: 'Zelvor Centro', dataemissao: '2026-02-10T10:00:00', origem: 'venda', origem_id: 118, devolucao_id: null, referente: null, destino: 'NF', destino_id: 131, data_uso: '2026-02-20T16:45:00', message: 'Utilizado na venda 131', datacriacao: '2026-02-10T10:00:00', dataatualizacao: '2026-02-20T16:45:00' },
  { id: 44, codigooff: null, valor: '20.00', status: 'P', pessoa_id: 7, n_pessoa: 'IMPORTADORA DEL ESTE S.A.', empresa_id: 1, n_unidade: 'Zelvor Centro', dataemissao: '2026-03-01T09:00:00', origem: 'venda', origem_id: 120, devolucao_id: null, referente: null, destino: null, destino_id: null, data_uso: null, message: null, datacriacao: '2026-03-01T09:00:00', dataatualizacao: '2026-03-01T09:00:00' },
  { id: 45, codigooff: null, valor: '80.00', status: 'P', pessoa_id: 9, n_pessoa: 'LUCIA FERREIRA', empresa_id: 2, n_unidade: 'Zelvor Bairro', dataemissao: '2026-03-03T11:00:00', origem: 'manual', origem_id: null, devolucao_id: null, referente: null, destino: null, destino_id: null, data_uso: null, message: null, datacriacao: '2026-03-03T11:00:00', dataatualizacao: '2026-03-03T11:00:00' },
  { id: 47, codigooff: null, valor: '29.90', status: 'B', pessoa_id: 2, n_pessoa: 'JOAO PEREIRA LIMA', empresa_id: 1, n_unidade: 'Zelvor Centro', dataemissao: '2026-03-05T10:00:00', origem: 'devolucao', origem_id: 8, devolucao_id: 8, referente: 'Devolução de meia', destino: null, destino_id: null, data_uso: null, message: 'Baixado pelo financeiro', datacriacao: '2026-03-05T10:00:00', dataatualizacao: '2026-03-06T10:00:00' },
  { id: 46, codigooff: null, valor: '12.00', status: 'C', pessoa_id: 9, n_pessoa: 'LUCIA FERREIRA', empresa_id: 1, n_unidade: 'Zelvor Centro', dataemissao: '2026-01-15T08:00:00', origem: 'venda', origem_id: 90, devolucao_id: null, referente: null, destino: null, destino_id: null, data_uso: null, message: 'Cancelado pelo gerente', datacriacao: '2026-01-15T08:00:00', dataatualizacao: '2026-01-16T08:00:00' },
]

const VALES_PRESENTE = [
  {
    id: 1,
    codigo: 'VP-1000',
    movimentos: [
      { datacriacao: '2026-03-01T10:15:00', operacao: 'recarga', cliente: 'MARIA DA SILVA SANTOS', n_unidade: 'Zelvor Centro', documento: '000120', valor: '200.00', saldo: '200.00', venda_id: null },
      { datacriacao: '2026-03-04T17:40:00', operacao: 'compra', cliente: 'JOAO PEREIRA LIMA', n_unidade: 'Zelvor Centro', documento: '000131', valor: '-74.90', saldo: '125.10', venda_id: 131 },
      { datacriacao: '2026-03-05T09:05:00', operacao: 'extorno', cliente: 'JOAO PEREIRA LIMA', n_unidade: 'Zelvor Centro', documento: '000131', valor: '74.90', saldo: '200.00', venda_id: 131 },
      { datacriacao: '2026-03-06T15:30:00', operacao: 'compra', cliente: null, n_unidade: 'Zelvor Bairro', documento: '000140', valor: '-200.00', saldo: '0.00', venda_id: 140 },
    ],
  },
  { id: 2, codigo: 'VP-2000', movimentos: [] },
  {
    id: 3,
    codigo: 'VP-3000',
    movimentos: [
      { datacriacao: '2026-03-02T11:00:00', operacao: 'recarga', cliente: 'LUCIA FERREIRA', n_unidade: 'Zelvor Centro', documento: '000121', valor: '30.00', saldo: '30.00', venda_id: null },
    ],
  },
]

// Cashback of the customers who take part (programa_cashback in the seeded people).
const CASHBACK = {
  11: { disponivel: '18.40', futuro: '6.00', extrato: [
    { datacriacao: '2026-02-11T12:00:00', operacao: 'credito', descricao: 'Crédito da venda 000101', documento: '000101', valor: '12.40', saldo: '12.40', liberacao: '2026-02-11' },
    { datacriacao: '2026-03-01T12:00:00', operacao: 'credito', descricao: 'Crédito da venda 000118', documento: '000118', valor: '6.00', saldo: '18.40', liberacao: '2026-04-01' },
    { datacriacao: '2026-03-02T12:00:00', operacao: 'credito', descricao: 'Crédito da venda 000119', documento: '000119', valor: '6.00', saldo: '24.40', liberacao: '2026-03-02' },
    { datacriacao: '2026-03-05T12:00:00', operacao: 'debito', descricao: '  Usado na venda 000131 ', documento: '000131', valor: '-6.00', saldo: '18.40', liberacao: '2026-03-05' },
  ] },
}

/** A one-page PDF naming what it is, enough for a viewer to open. */
export function pdf(texto) {
  const conteudo = `BT /F1 14 Tf 40 780 Td (${texto.replace(/[()\\]/g, '')}) Tj ET`
  const objetos = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>',
    `<< /Length ${conteudo.length} >>\nstream\n${conteudo}\nendstream`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ]
  let saida = '%PDF-1.4\n'
  const posicoes = []
  objetos.forEach((o, i) => {
    posicoes.push(saida.length)
    saida += `${i + 1} 0 obj\n${o}\nendobj\n`
  })
  const xref = saida.length
  saida += `xref\n0 ${objetos.length + 1}\n0000000000 65535 f \n` + posicoes.map((p) => `${String(p).padStart(10, '0')} 00000 n \n`).join('')
  saida += `trailer\n<< /Size ${objetos.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`
  return { status: 200, corpo: Buffer.from(saida, 'latin1'), tipo: 'application/pdf' }
}

const copia = (o) => JSON.parse(JSON.stringify(o))
const ok = (data) => ({ status: 200, json: { error: false, msg: '', data } })
const naoEncontrado = (msg) => ({ status: 404, json: { error: true, msg } })

export function registrar(roteador, contexto) {
  const { dados } = contexto
  const valesCredito = copia(VALES_CREDITO)
  const valesPresente = copia(VALES_PRESENTE)
  const cashback = copia(CASHBACK)

  contexto.vales = {
    /** A credit voucher issued by the back office for a sale's change; answers its id. */
    emitir(vale) {
      const id = Math.max(0, ...valesCredito.map((v) => v.id)) + 1
      valesCredito.push({ status: 'P', empresa_id: 1, ...vale, id })
      return id
    },
    creditos: valesCredito,
  }

  function acharVale(codigo) {
    const texto = String(codigo).trim()
    if (/^\d+$/.test(texto)) {
      const id = Number(texto)
      const v = valesCredito.find((x) => x.id === id)
      if (v) return v
    }
    return valesCredito.find((x) => x.codigooff && String(x.codigooff).toUpperCase() === texto.toUpperCase()) ?? null
  }

  const comEmpresa = (v) => ({ ...copia(v), empresa: copia(EMPRESA) })
  const pessoaExiste = (id) => (dados.linhas.pessoas ?? []).some((p) => Number(p.id) === id)

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/voucher-credit\/([^/]+)\/pdf$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const v = acharVale(ctx.params[0])
      if (!v) return naoEncontrado('Vale-crédito não encontrado.')
      return pdf(`Vale-credito ${v.id} (${ctx.cabecalho('kind-report') ?? 'a4'})`)
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/voucher-credit\/([^/]+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const v = acharVale(ctx.params[0])
      return v ? ok(comEmpresa(v)) : naoEncontrado('Vale-crédito não encontrado.')
    },
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: /^\/relationship\/person\/(\d+)\/voucher-credit$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const pessoa = Number(ctx.params[0])
      if (!pessoaExiste(pessoa)) return naoEncontrado('Pessoa não encontrada.')
      const filtros = ctx.corpo?.length ? ctx.json() : {}
      const empresas = Array.isArray(filtros.empresas) ? filtros.empresas.map(Number) : null
      const status = Array.isArray(filtros.status) ? filtros.status.map((s) => String(s).toUpperCase()) : null
      const lista = valesCredito.filter(
        (v) => v.pessoa_id === pessoa && (!empresas || empresas.includes(v.empresa_id)) && (!status || status.includes(String(v.status).toUpperCase())),
      )
      if (String(ctx.cabecalho('kind-report') ?? '') === 'pdf') return pdf(`Vales-credito da pessoa ${pessoa}: ${lista.length}`)
      return ok(lista.map(comEmpresa))
    },
  })

  const cartao = (codigo) => valesPresente.find((v) => v.codigo.toUpperCase() === String(codigo).trim().toUpperCase()) ?? null

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/gift-voucher\/([^/]+)\/historic$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const c = cartao(ctx.params[0])
      if (ctx.cabecalho('kind-report') === 'pdf') return c ? pdf(`Extrato vale-presente ${c.codigo}`) : naoEncontrado('Vale-presente não encontrado.')
      return ok(c ? copia(c.movimentos) : [])
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/gift-voucher\/([^/]+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const c = cartao(ctx.params[0])
      if (!c) return naoEncontrado('Vale-presente não encontrado.')
      const ultimo = c.movimentos[c.movimentos.length - 1]
      return ok({ id: c.id, codigo: c.codigo, saldo: ultimo ? ultimo.saldo : '0.00' })
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/relationship\/person\/(\d+)\/cashback$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const id = Number(ctx.params[0])
      if (!pessoaExiste(id)) return naoEncontrado('Pessoa não encontrada.')
      const c = cashback[id]
      return ok(c ? { participante: true, disponivel: c.disponivel, futuro: c.futuro } : { participante: false, disponivel: '0', futuro: '0' })
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/relationship\/person\/(\d+)\/extrato-cashback$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const id = Number(ctx.params[0])
      if (!pessoaExiste(id)) return naoEncontrado('Pessoa não encontrada.')
      if (ctx.cabecalho('kind-report') === 'pdf') return pdf(`Extrato cashback ${id}`)
      return ok(copia(cashback[id]?.extrato ?? []))
    },
  })
}
