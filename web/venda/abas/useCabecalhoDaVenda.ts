// The header of the active sale: seller, price table, channel, customer, addresses and
// the CPF on the note. Every change is written first and merged into the tab only when
// the write succeeded, with the label the sale reads afterwards.
import { useCallback, useEffect, useRef, useState } from 'react'
import { pdvHelper } from '../../dados/pdv'
import { textoDoErro } from '../../dados/sql'
import { pessoasService, vendedoresDaEmpresa, type Crediario, type Endereco, type ResumoLocal } from '../../cadastros/pessoas'
import { t } from '../../shell/i18n'
import { toast } from '../../shell/ui'
import { vendaService } from '../ciclo'
import { cashbackService, type SaldoCashback } from '../vales/valesService'
import { situacaoCrediario, type SituacaoDoCrediario } from '../fechamento/situacaoCrediario'
import { consumidorFinal, documentoDoCliente, type AbaVenda, type CabecalhoVenda } from '../modeloVenda'
import { podeTrocarTabela } from '../regrasCarrinho'

export interface OpcaoDoCabecalho {
  value: string
  label: string
}

export type ClienteDaVenda = ResumoLocal

export interface CabecalhoDaVenda {
  vendedores: OpcaoDoCabecalho[]
  tabelas: OpcaoDoCabecalho[]
  canais: OpcaoDoCabecalho[]
  trocaTabela: boolean
  trocarVendedor(aba: AbaVenda, id: number): Promise<boolean>
  trocarTabela(aba: AbaVenda, id: number): Promise<boolean>
  trocarCanal(aba: AbaVenda, id: number): Promise<boolean>
  vendedorRef: { current: HTMLElement | null }
  abrirVendedor(aba: AbaVenda): void
  cliente: {
    atual: ClienteDaVenda | null
    trocar(aba: AbaVenda, cliente: ClienteDaVenda | null): Promise<boolean>
    trocando: number | null
    pedirTroca(aba: AbaVenda): void
    fecharTroca(): void
  }
  endereco: { opcoes: Endereco[]; trocarFaturamento(aba: AbaVenda, id: number | null): Promise<boolean>; trocarEntrega(aba: AbaVenda, id: number | null): Promise<boolean> }
  crediario: Crediario | null
  situacaoCredito: SituacaoDoCrediario | null
  cashback: SaldoCashback | null
  cpf: {
    ref: { current: HTMLInputElement | null }
    paraguai: boolean
    visivel: boolean
    edicao: string | null
    digitar(texto: string): void
    ligar(aba: AbaVenda, sim: boolean): Promise<void>
    comecar(aba: AbaVenda): void
    concluir(aba: AbaVenda): Promise<void>
    editar(aba: AbaVenda): void
  }
}

const comPecas = (aba: AbaVenda) => aba.itens.some((l) => Number(l.condicional_item_id ?? 0) > 0)
const veioDeCondicional = (aba: AbaVenda) => !!aba.cabecalho.imp_condicional
const opcoes = (lista: { id: number; nome?: string; descricao?: string }[]): OpcaoDoCabecalho[] =>
  lista.map((o) => ({ value: String(o.id), label: o.nome ?? o.descricao ?? String(o.id) }))

async function lista<T>(ler: () => Promise<T[]>): Promise<T[]> {
  try {
    return await ler()
  } catch {
    return []
  }
}

export function useCabecalhoDaVenda(
  venda: AbaVenda | null,
  atualizar: (numero: number, mudanca: (aba: AbaVenda) => AbaVenda) => void,
  ativo: boolean,
): CabecalhoDaVenda {
  const [vendedores, setVendedores] = useState<OpcaoDoCabecalho[]>([])
  const [tabelas, setTabelas] = useState<OpcaoDoCabecalho[]>([])
  const [canais, setCanais] = useState<OpcaoDoCabecalho[]>([])
  const [trocaTabela, setTrocaTabela] = useState(false)
  const [paraguai, setParaguai] = useState(false)
  const [resumos, setResumos] = useState<Record<number, ClienteDaVenda | null>>({})
  const [enderecos, setEnderecos] = useState<Record<number, Endereco[]>>({})
  const [crediarios, setCrediarios] = useState<Record<number, Crediario | null>>({})
  const [cashbacks, setCashbacks] = useState<Record<number, SaldoCashback | null>>({})
  const [trocando, setTrocando] = useState<number | null>(null)
  const [edicao, setEdicao] = useState<string | null>(null)
  const vendedorRef = useRef<HTMLElement | null>(null)
  const cpfRef = useRef<HTMLInputElement | null>(null)
  const pedidos = useRef(new Set<string>())

  useEffect(() => {
    if (!ativo) return
    let vivo = true
    void Promise.all([
      lista(vendedoresDaEmpresa),
      lista(() => vendaService.tabelas()),
      lista(() => vendaService.canais()),
      pdvHelper.obter().catch(() => null),
      vendaService.paraguai().catch(() => false),
    ]).then(([v, tb, c, pdv, py]) => {
      if (!vivo) return
      setVendedores(opcoes(v))
      setTabelas(opcoes(tb))
      setCanais(opcoes(c))
      setTrocaTabela(podeTrocarTabela(pdv as { update_table_sell?: unknown } | null))
      setParaguai(py)
    })
    return () => {
      vivo = false
    }
  }, [ativo])

  const gravar = useCallback(
    async (aba: AbaVenda, escrever: () => Promise<Partial<CabecalhoVenda> | Record<string, unknown>>, depois?: (a: AbaVenda) => AbaVenda): Promise<boolean> => {
      try {
        const mudanca = (await escrever()) as Partial<CabecalhoVenda>
        const rotulo = await vendaService.rotulo(aba.hibridoId).catch(() => aba.rotulo)
        atualizar(aba.numero, (a) => {
          const junto = { ...a, cabecalho: { ...a.cabecalho, ...mudanca }, rotulo }
          return depois ? depois(junto) : junto
        })
        return true
      } catch (erro) {
        toast.error(textoDoErro(erro, t('checkout.erroAlterar')))
        return false
      }
    },
    [atualizar],
  )

  const clienteId = venda?.cabecalho.cliente_id ?? consumidorFinal

  // The customer's summary, addresses and credit file are read once per customer.
  useEffect(() => {
    if (clienteId === consumidorFinal) return
    const chave = String(clienteId)
    if (pedidos.current.has(chave)) return
    pedidos.current.add(chave)
    void pessoasService
      .resumoLocal(clienteId)
      .catch(() => null)
      .then((r) => setResumos((m) => (clienteId in m ? m : { ...m, [clienteId]: r })))
    void pessoasService
      .enderecos(clienteId)
      .catch(() => [])
      .then((e) => setEnderecos((m) => ({ ...m, [clienteId]: e })))
    void cashbackService.saldoNaVenda(clienteId).then((c) => setCashbacks((m) => ({ ...m, [clienteId]: c })))
    void pessoasService
      .crediario(clienteId)
      .catch(() => null)
      .then((c) => setCrediarios((m) => ({ ...m, [clienteId]: c })))
  }, [clienteId])

  const opcoesDeEndereco = clienteId === consumidorFinal ? [] : (enderecos[clienteId] ?? [])

  // A sale without a billing address takes the customer's principal one as soon as it is known.
  useEffect(() => {
    if (!venda || clienteId === consumidorFinal || venda.cabecalho.cliente_endereco_id) return
    const lista = enderecos[clienteId]
    if (!lista || lista.length === 0) return
    const escolhido = lista.find((e) => e.principal) ?? lista[0]
    void gravar(venda, () => vendaService.alterarEnderecos(venda.hibridoId, { cliente_endereco_id: escolhido.id }))
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the sale's identity and address start this, not every new copy of the sale
  }, [venda?.hibridoId, venda?.cabecalho.cliente_endereco_id, clienteId, enderecos])

  const atual = clienteId === consumidorFinal ? null : (resumos[clienteId] ?? null)

  // The credit situation is asked again whenever the active sale's customer changes; a
  // failed answer keeps the one shown.
  const [situacao, setSituacao] = useState<{ cliente: number; valor: SituacaoDoCrediario } | null>(null)
  useEffect(() => {
    if (clienteId === consumidorFinal) return
    let vivo = true
    situacaoCrediario
      .situacao(clienteId)
      .then((valor) => vivo && setSituacao({ cliente: clienteId, valor }))
      .catch(() => {})
    return () => {
      vivo = false
    }
  }, [clienteId])

  // The field appears only once the written change is drawn: it takes the focus after
  // that render, not on a timer that may come before it.
  const [focarCpf, setFocarCpf] = useState(0)
  useEffect(() => {
    if (focarCpf > 0) cpfRef.current?.focus()
  }, [focarCpf])

  const cpf = venda?.cabecalho.cpf ?? null
  const visivel = edicao !== null || !!cpf || !!venda?.cabecalho.modelo_conversao_id

  const escreverCpf = async (aba: AbaVenda, texto: string | null) => {
    const ok = await gravar(aba, () => vendaService.alterarCpfNota(aba.hibridoId, texto))
    if (ok) setEdicao(null)
  }

  return {
    vendedores,
    tabelas,
    canais,
    trocaTabela,
    vendedorRef,
    trocarVendedor: (aba, id) => {
      if (comPecas(aba)) {
        toast.warning(t('venda.cabecalho.vendedorComPecas'))
        return Promise.resolve(false)
      }
      return gravar(aba, () => vendaService.alterarVendedor(aba.hibridoId, id))
    },
    abrirVendedor(aba) {
      if (comPecas(aba)) return void toast.warning(t('venda.cabecalho.vendedorComPecas'))
      const el = vendedorRef.current
      if (!el) return
      el.focus()
      el.click()
    },
    async trocarTabela(aba, id) {
      const ok = await gravar(aba, () => vendaService.alterarTabela(aba.hibridoId, id))
      const n = aba.itens.length
      if (ok && n > 0) toast.warning(t('venda.cabecalho.tabelaNova', { count: n }))
      return ok
    },
    trocarCanal: (aba, id) => {
      if (comPecas(aba)) {
        toast.warning(t('venda.cabecalho.canalComPecas'))
        return Promise.resolve(false)
      }
      return gravar(aba, () => vendaService.alterarCanal(aba.hibridoId, id, aba.itens))
    },
    cliente: {
      atual,
      trocando,
      pedirTroca(aba) {
        if (veioDeCondicional(aba)) return void toast.warning(t('venda.cabecalho.clienteDeCondicional'))
        setTrocando(aba.numero)
      },
      fecharTroca: () => setTrocando(null),
      async trocar(aba, cliente) {
        const id = cliente?.id ?? consumidorFinal
        if (cliente) setResumos((m) => ({ ...m, [cliente.id]: cliente }))
        const ok = await gravar(aba, () => vendaService.alterarCliente(aba.hibridoId, id))
        if (ok) setTrocando(null)
        return ok
      },
    },
    endereco: {
      opcoes: opcoesDeEndereco,
      trocarFaturamento: (aba, id) => gravar(aba, () => vendaService.alterarEnderecos(aba.hibridoId, { cliente_endereco_id: id })),
      trocarEntrega: (aba, id) => gravar(aba, () => vendaService.alterarEnderecos(aba.hibridoId, { cliente_endereco_entrega_id: id })),
    },
    crediario: clienteId === consumidorFinal ? null : (crediarios[clienteId] ?? null),
    cashback: clienteId === consumidorFinal ? null : (cashbacks[clienteId] ?? null),
    situacaoCredito: situacao && situacao.cliente === clienteId ? situacao.valor : null,
    cpf: {
      ref: cpfRef,
      paraguai,
      visivel,
      edicao,
      digitar: setEdicao,
      async ligar(aba, sim) {
        if (!sim) {
          setEdicao(null)
          if (aba.cabecalho.cpf || aba.cabecalho.modelo_conversao_id) await escreverCpf(aba, null)
          return
        }
        // The customer's document goes on the note at once; without one the empty answer
        // is written all the same (the sale still becomes an NFC-e) and the field waits
        // for the document to be typed.
        const cliente = aba.cabecalho.cliente_id ?? consumidorFinal
        const doc = documentoDoCliente(cliente === consumidorFinal ? null : (resumos[cliente] ?? null), paraguai)
        const ok = await gravar(aba, () => vendaService.alterarCpfNota(aba.hibridoId, doc))
        if (!ok) return
        setEdicao(null)
        if (doc === '') setFocarCpf((n) => n + 1)
      },
      comecar: (aba) => setEdicao(aba.cabecalho.cpf ?? ''),
      concluir: (aba) => escreverCpf(aba, (edicao ?? '').trim()),
      editar(aba) {
        setEdicao(aba.cabecalho.cpf ?? '')
        requestAnimationFrame(() => {
          cpfRef.current?.focus()
          cpfRef.current?.select()
        })
      },
    },
  }
}
