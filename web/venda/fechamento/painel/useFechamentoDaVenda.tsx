// The closing of a sale as the operator walks it: the entries, adjustments and flags kept
// as a draft inside the open sale on every change, the balance and the first problem,
// the supervisor's release of a footer discount, and "Finalizar" with what follows the
// save (drawer, change voucher receipt, sale document, exchange receipts). The panel
// only renders what this answers.
import { useCallback, useEffect, useMemo, useRef, useState, type ReactElement } from 'react'
import { pdvHelper } from '../../../dados/pdv'
import { textoDoErro } from '../../../dados/sql'
import { ehDav, ehDavOuOrcamento, useImprimirVenda, type VendaCupom, viasComprovanteTroca } from '../../../impressao/cupons'
import { useImpressaoDav } from '../../../impressao/a4'
import { avisarResultadoImpressao, impressao, imprimeDireto, useImpressaoAoConcluir } from '../../../impressao/servico'
import { useLiberacao, type RegistroLiberacao } from '../../../seguranca/liberacao'
import { useTraducao } from '../../../shell/i18n'
import { logger } from '../../../shell/logger'
import { lerBooleano } from '../../../shell/textos'
import { SoQuandoAberto, toast } from '../../../shell/ui'
import { gavetaService } from '../../caixa/gavetaService'
import { modeloOrcamento, type AbaVenda, type LinhaVenda } from '../../modeloVenda'
import { descontoOperadorPct as pctDoOperador, resumoDosTotais, type Ajustes, type LinhaFechamento, type Totais } from '../ajustes'
import { tetoDoCheque as tetoDoChequeDe } from '../crediario'
import { fechamentoVendaService, type OpcoesDePagamento, type RascunhoFechamento } from '../fechamentoVendaService'
import { CONSUMIDOR_FINAL, saldoDosPagamentos, type ModoDeFechamento, type Pagamento, type Saldo } from '../pagamentos'
import { descontoDoFechamento, rotuloDoPagamento } from './contasDoPainel'
import { DialogoComprovantesTroca } from './DialogoComprovantesTroca'
import { coberturaDoDesconto, pedidoDeDescontoNoFechamento, type DescontoLiberado } from './descontoNoFechamento'
import { useCreditoDoFechamento } from '../useCreditoDoFechamento'
import { situacaoCrediario } from '../situacaoCrediario'
import { useImpressaoDoContraVale, valesDoClienteDisponiveis, type ValeDoCliente } from './valesDoFechamento'

export type TipoDoMenu =
  | Pagamento['tipo']
  | 'ajustes'
  | 'observacao'
  | 'receberNaEntrega'
  | 'presente'
  | 'trocoContraVale'
  | 'nfce'

export const menusDoModo: Record<ModoDeFechamento, TipoDoMenu[]> = {
  recebimento: ['dinheiro', 'pix', 'cartao', 'cheque', 'vale', 'valePresente', 'crediario', 'ajustes', 'observacao', 'receberNaEntrega', 'presente'],
  intencao: ['intencao', 'crediario', 'ajustes', 'observacao'],
  orcamento: ['intencao', 'ajustes', 'observacao'],
}

export const alternancias: readonly TipoDoMenu[] = ['receberNaEntrega', 'presente', 'trocoContraVale']
export const formasDePagamento: readonly TipoDoMenu[] = ['dinheiro', 'pix', 'cartao', 'cheque', 'vale', 'valePresente', 'crediario', 'intencao']

/** The menu of a mode: "Troco em contra-vale" joins at the end while there is change or it is marked. */
export function itensDoMenu(modo: ModoDeFechamento, saldo: Saldo, trocoContraVale: boolean, comNfce: boolean): TipoDoMenu[] {
  const itens = [...menusDoModo[modo]]
  if (comNfce) itens.push('nfce')
  if (trocoContraVale || Number(saldo.troco) > 0) itens.push('trocoContraVale')
  return itens
}

export interface CartaoDeTotal {
  chave: 'bruto' | 'desconto' | 'acrescimo' | 'frete' | 'total' | 'vendas'
  valor: string
  destaque: boolean
  /** A label of the caller's own, in place of the closing's label for `chave`. */
  rotulo?: string
}

export interface NfceDoFechamento {
  ativo: boolean
  cpf: string
  travado: boolean
  aoAplicar(ativo: boolean, cpf: string): void
}

export interface UsoFechamento {
  venda: AbaVenda | null
  aoFechar: (hibridoId: number) => void
  modo?: ModoDeFechamento
  nfce?: NfceDoFechamento
}

type Rascunho = RascunhoFechamento & { descontoLiberado?: DescontoLiberado | null }

const opcoesVazias: OpcoesDePagamento = { prazos: [], contasPix: [], bandeiras: [], clienteCashback: false, contasBoleto: [], moedas: [], parcelasCartao: [] }
const semAjustes: Ajustes = { desconto: '0', acrescimo: '0', frete: '0' }
const linhas = (itens: readonly LinhaVenda[]) => itens as unknown as readonly LinhaFechamento[]
const hojeMais = (dias: number) => {
  const d = new Date()
  d.setDate(d.getDate() + dias)
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
}

export function useFechamentoDaVenda({ venda, aoFechar, modo = 'recebimento', nfce }: UsoFechamento) {
  const { t } = useTraducao()
  const liberacao = useLiberacao()
  const [aberto, setAberto] = useState(false)
  const [carregado, setCarregado] = useState(false)
  const [pagamentos, setPagamentos] = useState<Pagamento[]>([])
  const [ajustes, setAjustes] = useState<Ajustes>(semAjustes)
  const [descontoLiberado, setDescontoLiberado] = useState<DescontoLiberado | null>(null)
  const [registrosDeCredito, setRegistrosDeCredito] = useState<RegistroLiberacao[]>([])
  const [receberNaEntrega, setReceberNaEntrega] = useState(false)
  const [observacao, setObservacao] = useState('')
  const [trocoContraVale, setTrocoContraValeBruto] = useState(false)
  const [presente, setPresente] = useState<boolean | null>(null)
  const [painel, setPainelBruto] = useState<TipoDoMenu | null>(null)
  const [impedimento, setImpedimento] = useState<string | null>(null)
  const [finalizando, setFinalizando] = useState(false)
  const [opcoes, setOpcoes] = useState<OpcoesDePagamento>(opcoesVazias)
  const [combinadoDoOrcamento, setCombinado] = useState<{ descricao: string; valor: number }[]>([])
  const [valesDoCliente, setVales] = useState<ValeDoCliente[]>([])
  const [ficha, setFicha] = useState<{ diaVencimento: number | null; formas: number[] | null; nParcelas: number | null }>({ diaVencimento: null, formas: null, nParcelas: null })
  const [perguntarPresente, setPerguntarPresente] = useState(false)
  const [pedindoValidade, setPedindoValidade] = useState<string | null>(null)
  const [comprovantes, setComprovantes] = useState<VendaCupom | null>(null)
  const finalizandoRef = useRef(false)
  const abertura = useRef(0)

  const clienteId = venda?.cabecalho.cliente_id ?? null
  const credito = useCreditoDoFechamento(clienteId, (msg) => setImpedimento(msg))

  const { documentoDaVenda, comprovanteDaVenda, temImpressora } = useImprimirVenda()
  const aoConcluirImpressao = useImpressaoAoConcluir()
  const dav = useImpressaoDav({ documentoDaVenda, aoConcluir: aoConcluirImpressao.aoConcluir })
  const imprimirContraVale = useImpressaoDoContraVale()

  // The closing's figures are the panel's alone: while it is closed they stay as it last
  // showed them (its closing animation included), so a scan into a long sale does not sum
  // every line again for a panel nobody sees. Opened, it takes the sale as it is now.
  const [vendaDoPainel, setVendaDoPainel] = useState(venda)
  if (aberto && vendaDoPainel !== venda) setVendaDoPainel(venda)
  const figuras = aberto ? venda : vendaDoPainel
  const totais: Totais = useMemo(() => resumoDosTotais(linhas(figuras?.itens ?? []), ajustes), [figuras?.itens, ajustes])
  const saldo = useMemo(() => saldoDosPagamentos(totais.total, pagamentos), [totais.total, pagamentos])
  const sugerido = saldo.restante
  const problema = useMemo(
    () => (figuras ? fechamentoVendaService.problema(figuras, pagamentos, ajustes, receberNaEntrega, trocoContraVale) : null),
    [figuras, pagamentos, ajustes, receberNaEntrega, trocoContraVale],
  )
  const descontoOperadorPct = useMemo(() => pctDoOperador(linhas(figuras?.itens ?? []), ajustes.desconto), [figuras?.itens, ajustes.desconto])
  const tetoDoCheque = useMemo(() => tetoDoChequeDe(ficha.nParcelas, opcoes.parcelasCartao), [ficha.nParcelas, opcoes.parcelasCartao])
  const itens = useMemo(() => itensDoMenu(modo, saldo, trocoContraVale, !!nfce), [modo, saldo, trocoContraVale, nfce])

  const cartoes: CartaoDeTotal[] = useMemo(() => {
    const desconto = descontoDoFechamento(totais)
    return [
      { chave: 'bruto', valor: totais.bruto, destaque: false },
      { chave: 'desconto', valor: desconto, destaque: Number(desconto) > 0 },
      { chave: 'acrescimo', valor: totais.acrescimo, destaque: false },
      { chave: 'frete', valor: totais.frete, destaque: false },
      { chave: 'total', valor: totais.total, destaque: true },
    ]
  }, [totais])

  const abrir = useCallback(() => {
    if (!venda || venda.itens.length === 0) {
      toast.warning(t('fechamento.semItens'))
      return
    }
    abertura.current += 1
    setPagamentos([])
    setAjustes(semAjustes)
    setDescontoLiberado(null)
    setRegistrosDeCredito([])
    credito.reiniciar()
    setReceberNaEntrega(false)
    setTrocoContraValeBruto(false)
    setObservacao('')
    setPresente(null)
    setPainelBruto(null)
    setImpedimento(null)
    setCarregado(false)
    setVales([])
    setCombinado([])
    setFicha({ diaVencimento: null, formas: null, nParcelas: null })
    setAberto(true)
  }, [venda, t, credito])

  const fechar = useCallback(() => {
    setAberto(false)
    setPainelBruto(null)
    setPerguntarPresente(false)
  }, [])

  // Loading: options, draft and agreed payments at once; the customer's vouchers and credit file beside them.
  const hibridoId = venda?.hibridoId ?? null
  useEffect(() => {
    if (!aberto || !venda) return
    const esta = abertura.current
    const vivo = () => abertura.current === esta
    const cliente = venda.cabecalho.cliente_id
    if (cliente && Number(cliente) !== CONSUMIDOR_FINAL) {
      valesDoClienteDisponiveis(cliente).then(
        (v) => vivo() && setVales(v),
        (e) => void logger.general('fechamento.vales', textoDoErro(e)),
      )
      fechamentoVendaService.fichaDoCliente(cliente).then(
        (f) => vivo() && setFicha(f),
        () => undefined,
      )
    }
    void (async () => {
      try {
        const [o, r, c] = await Promise.all([
          fechamentoVendaService.preparar(venda),
          fechamentoVendaService.lerRascunhoNoModo(venda.hibridoId, modo),
          fechamentoVendaService.combinadoDoOrcamento(venda.hibridoId),
        ])
        if (!vivo()) return
        setOpcoes(o)
        setCombinado(c)
        // A draft made in another mode (the register closed meanwhile, the sale became a
        // quote) comes back with only what this mode takes, and the operator is told what
        // went; the next draft write keeps it that way.
        const rascunho = (r?.rascunho ?? null) as Rascunho | null
        if (r && r.descartados.length > 0) toast.warning(t('rascunho.descartados', { formas: r.descartados.map((p) => rotuloDoPagamento(p, t)).join(', ') }))
        if (r?.semReceberNaEntrega) toast.warning(t('rascunho.semEntrega'))
        if (rascunho) {
          setPagamentos(rascunho.pagamentos)
          setAjustes(rascunho.ajustes)
          setReceberNaEntrega(rascunho.receberNaEntrega ?? false)
          setTrocoContraValeBruto(rascunho.trocoContraVale ?? false)
          setObservacao(rascunho.observacao ?? '')
          setPresente(typeof rascunho.presente === 'boolean' ? rascunho.presente : null)
          setDescontoLiberado(rascunho.descontoLiberado ?? null)
        }
        if (modo === 'recebimento' && (!rascunho || typeof rascunho.presente !== 'boolean')) {
          const pdv = await pdvHelper.obter().catch(() => null)
          if (vivo() && lerBooleano(pdv?.perguntar_presente, false)) setPerguntarPresente(true)
        }
      } catch (e) {
        if (vivo()) toast.error(textoDoErro(e))
      } finally {
        if (vivo()) setCarregado(true)
      }
    })()
    // the sale's identity and the opening are what start a load, not every line change
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [aberto, hibridoId])

  // Every change after the load is the draft.
  useEffect(() => {
    if (!aberto || !carregado || hibridoId === null) return
    const rascunho: Rascunho = {
      pagamentos,
      ajustes,
      receberNaEntrega,
      observacao,
      trocoContraVale,
      ...(presente === null ? {} : { presente }),
      descontoLiberado,
    }
    fechamentoVendaService.salvarRascunho(hibridoId, rascunho).catch((e) => toast.error(textoDoErro(e)))
  }, [aberto, carregado, hibridoId, pagamentos, ajustes, receberNaEntrega, observacao, trocoContraVale, presente, descontoLiberado])

  const responderPresente = useCallback((sim: boolean) => {
    setPerguntarPresente(false)
    setPresente(sim)
  }, [])

  const lancar = useCallback(
    (entrada: Pagamento, manterPainel = false) => {
      if (!(Number(entrada.valor) > 0)) return
      if (entrada.tipo === 'crediario' && clienteId && !credito.liberado && situacaoCrediario.daMemoria(clienteId)?.permitido === false) {
        setImpedimento(t('crediario.naoLiberado'))
        return
      }
      setPagamentos((atual) => [...atual, entrada])
      setImpedimento(null)
      if (!manterPainel) setPainelBruto(null)
    },
    [clienteId, credito, t],
  )

  const remover = useCallback((indice: number) => {
    setPagamentos((atual) => atual.filter((_, i) => i !== indice))
    setImpedimento(null)
  }, [])

  const aplicarAjustes = useCallback(
    async (novos: Ajustes) => {
      if (!venda) return
      let liberado = descontoLiberado
      if (Number(novos.desconto) !== Number(ajustes.desconto) && Number(novos.desconto) > 0) {
        const base = resumoDosTotais(linhas(venda.itens), novos).baseDesconto
        const pedido = pedidoDeDescontoNoFechamento(venda, novos.desconto, base)
        const registro = await liberacao.pedir(pedido)
        if (!registro) return
        liberado = { valor: String(novos.desconto), base, percentual: pedido.percentual, registro }
      }
      if (Number(novos.desconto) === 0) liberado = null
      setDescontoLiberado(liberado)
      setAjustes(novos)
      setImpedimento(null)
      setPainelBruto(null)
    },
    [venda, ajustes.desconto, descontoLiberado, liberacao],
  )

  const setPainel = useCallback(
    async (p: TipoDoMenu | null) => {
      if (p === 'crediario' || p === 'cheque') {
        const r = await credito.podeAbrir(p)
        if (!r.ok) return
        const autorizacao = r.autorizacao
        if (autorizacao) setRegistrosDeCredito((a) => [...a, autorizacao])
      }
      setPainelBruto(p)
    },
    [credito],
  )

  const setTrocoContraVale = useCallback((v: boolean) => {
    setTrocoContraValeBruto(v)
    setImpedimento(null)
  }, [])

  const aplicarObservacao = useCallback((texto: string) => {
    setObservacao(texto)
    setPainelBruto(null)
  }, [])

  const oferecerComprovantes = useCallback((cupom: VendaCupom, eraPresente: boolean) => {
    if (eraPresente && ehDav(cupom)) setComprovantes(cupom)
  }, [])

  const imprimirComprovantes = useCallback(
    async (cupom: VendaCupom, n: number) => {
      const vias = viasComprovanteTroca(n)
      if (vias <= 0) return
      try {
        const documento = comprovanteDaVenda(cupom)
        let ultimo = null
        for (let i = 0; i < vias; i++) ultimo = await impressao.imprimir(documento)
        if (ultimo) avisarResultadoImpressao(ultimo, t)
      } catch (e) {
        toast.error(t('common.error'))
        void logger.general('fechamento.comprovanteTroca', textoDoErro(e))
      }
    },
    [comprovanteDaVenda, t],
  )

  const depoisDeSalvar = useCallback(
    (cupom: VendaCupom, hibrido: number, contraVale: Record<string, unknown> | null, eraPresente: boolean) => {
      void gavetaService.aoConcluir('venda')
      if (contraVale && temImpressora) {
        imprimirContraVale(contraVale, cupom).catch((e) => void logger.general('fechamento.contraVale', textoDoErro(e)))
      }
      const ofertar = () => oferecerComprovantes(cupom, eraPresente)
      if (ehDavOuOrcamento(cupom) && !imprimeDireto('dav')) {
        dav.abrir(cupom, ofertar)
      } else if (temImpressora && ehDavOuOrcamento(cupom)) {
        const ehOrc = !ehDav(cupom)
        aoConcluirImpressao.aoConcluir(documentoDaVenda(cupom), {
          direto: true,
          rotulo: ehOrc ? t('impressao.documentoOrcamento') : t('impressao.documentoDav'),
          aoTerminar: ofertar,
        })
      } else {
        const motivo = temImpressora ? 'o documento não é DAV nem orçamento' : 'sem impressora no conf.ini'
        void logger.general('fechamento.cupom', `venda ${hibrido}: cupom não impresso — ${motivo}`)
      }
    },
    [temImpressora, imprimirContraVale, oferecerComprovantes, dav, aoConcluirImpressao, documentoDaVenda, t],
  )

  const finalizar = useCallback(
    async (validade: string | null = null) => {
      if (!venda || finalizandoRef.current) return
      if (problema) {
        setImpedimento(problema)
        return
      }
      if (venda.modelo === modeloOrcamento && !validade) {
        setPedindoValidade(venda.cabecalho.orcamento_validade || hojeMais(7))
        return
      }
      finalizandoRef.current = true
      setFinalizando(true)
      try {
        const crediario = pagamentos.find((p) => p.tipo === 'crediario')
        const cheques = pagamentos.filter((p) => p.tipo === 'cheque').map((p) => p.valor)
        const registrosCredito = await credito.conferirAPrazo(crediario ? crediario.valor : null, cheques)
        if (registrosCredito === null) return
        // A discount released earlier covers this closing only while the request it answered
        // still covers the current one (lines removed or a larger amount raise it).
        const registrosDesconto: RegistroLiberacao[] = []
        if (Number(ajustes.desconto) > 0) {
          const pedido = pedidoDeDescontoNoFechamento(venda, ajustes.desconto, totais.baseDesconto)
          if (coberturaDoDesconto(descontoLiberado, ajustes.desconto, pedido.percentual)) registrosDesconto.push(descontoLiberado!.registro)
          else {
            const registro = await liberacao.pedir(pedido)
            if (!registro) {
              setImpedimento(t('liberacao.naoLiberado'))
              return
            }
            setDescontoLiberado({ valor: String(ajustes.desconto), base: totais.baseDesconto, percentual: pedido.percentual, registro })
            registrosDesconto.push(registro)
          }
        }
        const eraPresente = presente === true
        const r = await fechamentoVendaService.fechar(venda, {
          pagamentos,
          ajustes,
          receberNaEntrega,
          observacao: observacao.trim() || null,
          trocoContraVale,
          presente: eraPresente,
          validadeOrcamento: validade,
          liberacoes: [...registrosDesconto, ...registrosDeCredito, ...registrosCredito],
        })
        toast.success(t('fechamento.finalizada'))
        setAberto(false)
        setPainelBruto(null)
        aoFechar(r.hibridoId)
        depoisDeSalvar(r.cupom, r.hibridoId, r.contraVale, eraPresente)
      } catch (e) {
        toast.error(textoDoErro(e))
      } finally {
        finalizandoRef.current = false
        setFinalizando(false)
      }
    },
    [venda, problema, pagamentos, credito, registrosDeCredito, ajustes, totais.baseDesconto, descontoLiberado, liberacao, presente, receberNaEntrega, observacao, trocoContraVale, aoFechar, depoisDeSalvar, t],
  )

  const validadeOrcamento = pedindoValidade
    ? {
        inicial: pedindoValidade,
        responder: (dia: string | null) => {
          setPedindoValidade(null)
          if (dia) void finalizar(dia)
        },
      }
    : null

  const dialogoImpressao: ReactElement = (
    <>
      {aoConcluirImpressao.dialogo}
      {dav.dialogo}
      <SoQuandoAberto aberto={comprovantes !== null}>
        <DialogoComprovantesTroca
          aberto={comprovantes !== null}
          aoResponder={(n) => {
            const c = comprovantes
            setComprovantes(null)
            if (c && n > 0) void imprimirComprovantes(c, n)
          }}
        />
      </SoQuandoAberto>
    </>
  )

  return {
    titulo: modo === 'orcamento' ? t('fechamento.tituloOrcamento') : t('fechamento.titulo'),
    itens,
    modo,
    cartoes,
    dialogoImpressao,
    validadeOrcamento,
    aberto,
    abrir,
    fechar,
    opcoes,
    combinadoDoOrcamento,
    pagamentos,
    lancar,
    remover,
    ajustes,
    aplicarAjustes,
    totais,
    saldo,
    sugerido,
    painel,
    setPainel,
    clienteId,
    valesDoCliente,
    receberNaEntrega,
    setReceberNaEntrega,
    presente,
    setPresente,
    trocoContraVale,
    setTrocoContraVale,
    observacao,
    aplicarObservacao,
    diaDaFicha: ficha.diaVencimento,
    formasDoCliente: ficha.formas,
    nParcelasDoCliente: ficha.nParcelas,
    descontoOperadorPct,
    tetoDoCheque,
    problema,
    impedimento,
    finalizando,
    finalizar,
    carregado,
    perguntarPresente,
    responderPresente,
    nfce: nfce ?? null,
    venda,
  }
}

export type Fechamento = ReturnType<typeof useFechamentoDaVenda>
