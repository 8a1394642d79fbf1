// A new terminal's registration: the short lists the installation wizard reads and
// POST /general/pdv/new, which creates the terminal already released (status "A",
// first download pending) for the installer's company and answers it with its token.
import { randomUUID } from 'node:crypto'

const copia = (v) => JSON.parse(JSON.stringify(v))

const CANAIS = [
  { id: 1, descricao: 'LOJA FISICA', ativo: true },
  { id: 2, descricao: 'E-COMMERCE', ativo: true },
]
const CONTAS = [
  { id: 1, descricao: 'CAIXA (ZELVOR CENTRO)', ativo: true },
  { id: 2, descricao: 'CAIXA (ZELVOR BAIRRO)', ativo: true },
  { id: 3, descricao: 'BANCO DO BRASIL', ativo: true },
]
const MODELOS = [
  { id: 2, descricao: 'NFC-e', abreviacao: 'NFCE', op_fiscal: true, uso_pdv: true, pais_id: 1, ativo: true },
  { id: 3, descricao: 'DAV', abreviacao: 'DAV', op_fiscal: false, uso_pdv: true, pais_id: null, ativo: true },
  { id: 4, descricao: 'Orçamento', abreviacao: 'ORC', op_fiscal: false, uso_pdv: true, pais_id: null, ativo: true },
]

export function registrar(roteador, contexto) {
  const { dados, FalhaHttp } = contexto
  contexto.listasCurtas ??= {}
  const listas = contexto.listasCurtas
  listas.tabela_preco ??= copia((dados.linhas.tabela_preco ?? []).map(({ id, descricao, ativo }) => ({ id, descricao, ativo: ativo !== false })))
  listas.produto_armazenamento ??= copia((dados.linhas.produtos_armazenamento ?? []).map(({ id, descricao }) => ({ id, descricao, ativo: true })))
  listas.canal_venda ??= copia(CANAIS)
  listas.conta_corrente ??= copia(CONTAS)
  listas.modelo_documento ??= copia(MODELOS)

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/general/pdv/new',
    autenticacao: 'bearer',
    tratar(ctx) {
      const corpo = ctx.json() ?? {}
      const empresas = (ctx.jwt?.empresa ?? []).map((e) => e.empresa_id)
      const empresaId = Number(corpo.empresa_id)
      if (!empresas.includes(empresaId)) throw new FalhaHttp(403, 'Usuário sem acesso a esta empresa.')
      const apelido = String(corpo.apelido ?? '').trim()
      if (!apelido) throw new FalhaHttp(400, 'Informe a identificação do PDV.')
      const pdvs = (dados.linhas.pdv ??= [])
      if (pdvs.some((p) => p.empresa_id === empresaId && String(p.apelido ?? '').trim().toUpperCase() === apelido.toUpperCase()))
        throw new FalhaHttp(409, 'Já existe um PDV com esse nome nesta empresa.')
      const { documentos, tabelas, ...resto } = corpo
      const id = Math.max(0, ...pdvs.map((p) => Number(p.id) || 0)) + 1
      const agora = new Date(ctx.agoraS() * 1000).toISOString()
      const registro = {
        ...resto,
        id,
        apelido,
        empresa_id: empresaId,
        token: randomUUID(),
        status: 'A',
        first_sinc: true,
        versao: null,
        datacriacao: agora,
        dataatualizacao: agora,
      }
      pdvs.push(registro)
      contexto.pdvsRegistrados ??= []
      contexto.pdvsRegistrados.push({ registro: copia(registro), documentos, tabelas })
      return { status: 201, json: registro }
    },
  })
}
