// The settlement of pending sales of one customer as the cashier walks it: the chosen
// rows and their total, the payment entries taken with the sale closing's panels, change
// as a credit voucher, the NFC-e request, and "Finalizar" sending the liquidation to the
// back office. It answers the closing panel's shape (`fechamento`), so the same panel
// drives it.
import { useCallback, useEffect, useMemo, useRef, useState, type ReactElement } from 'react'
import { empresaStore } from '../../dados/empresa'
import { textoDoErro } from '../../dados/sql'
import { useTemImpressoraConfigurada } from '../../impressao/servico'
import type { RegistroLiberacao } from '../../seguranca/liberacao'
import { useTraducao } from '../../shell/i18n'
import { logger } from '../../shell/logger'
import { toast } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { maiorQueZero } from '../contas'
import { gavetaService } from '../caixa/gavetaService'
import { fechamentoVendaService, type OpcoesDePagamento } from '../fechamento/fechamentoVendaService'
import { CONSUMIDOR_FINAL, saldoDosPagamentos, type Pagamento } from '../fechamento/pagamentos'
import type { CartaoDeTotal, Fechamento, TipoDoMenu } from '../fechamento/painel/useFechamentoDaVenda'
import { valesDoClienteDisponiveis, type ValeDoCliente } from '../fechamento/painel/valesDoFechamento'
import { useCreditoDoFechamento } from '../fechamento/useCreditoDoFechamento'
import { useImpressaoDoVale } from '../vales/useImpressaoDosVales'
import { valeCreditoService } from '../vales/valesService'
import { quitacaoService, type PendenteQuitacao } from './quitacaoService'
import { falhasDeNfce, liquidacaoFeita, pedidoDeLiquidacao, problemaDaQuitacao, totalDosPendentes } from './regrasQuitacao'

const FORMAS: TipoDoMenu[] = ['dinheiro', 'pix', 'cartao', 'cheque', 'vale', 'nfce']
const opcoesVazias: OpcoesDePagamento = { prazos: [], contasPix: [], bandeiras: [], clienteCashback: false, contasBoleto: [], moedas: [], parcelasCartao: [] }
const semNfce = { ativo: false, cpf: '' }

/** What the settlement logs for a supervisor's release it obtained. */
export function linhaDaLiberacao(r: Pick<RegistroLiberacao, 'flag' | 'autorizador' | 'meio'>, linhas: readonly Pick<PendenteQuitacao, 'operacao_id'>[]): string {
  return `${r.flag} por ${r.autorizador} (${r.meio}) — vendas ${linhas.map((l) => l.operacao_id).join(', ')}`
}

export function useQuitacao(caixaId: number | null, aoConcluir: () => void) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [linhas, setLinhas] = useState<PendenteQuitacao[]>([])
  const [aberto, setAberto] = useState(false)
  const [pagamentos, setPagamentos] = useState<Pagamento[]>([])
  const [painel, setPainelBruto] = useState<TipoDoMenu | null>(null)
  const [trocoContraVale, setTrocoContraValeBruto] = useState(false)
  const [nfceEscolha, setNfce] = useState(semNfce)
  const [opcoes, setOpcoes] = useState<OpcoesDePagamento>(opcoesVazias)
  const [valesDoCliente, setVales] = useState<ValeDoCliente[]>([])
  const [impedimento, setImpedimento] = useState<string | null>(null)
  const [finalizando, setFinalizando] = useState(false)
  const finalizandoRef = useRef(false)
  const abertura = useRef(0)
  const temImpressora = useTemImpressoraConfigurada()
  const { imprimirVale } = useImpressaoDoVale()

  const primeira = linhas[0] ?? null
  const clienteId = primeira?.cliente_id === null || primeira?.cliente_id === undefined ? null : Number(primeira.cliente_id)
  const credito = useCreditoDoFechamento(clienteId, (msg) => setImpedimento(msg))

  const total = useMemo(() => totalDosPendentes(linhas), [linhas])
  const saldo = useMemo(() => saldoDosPagamentos(total, pagamentos), [total, pagamentos])
  const travado = linhas.some((l) => l.docfiscal === true)
  const nfce = useMemo(() => ({ ...nfceEscolha, travado }), [nfceEscolha, travado])

  const itens = useMemo(() => {
    const lista = [...FORMAS]
    if (trocoContraVale || maiorQueZero(saldo.troco)) lista.push('trocoContraVale')
    return lista
  }, [trocoContraVale, saldo.troco])

  const cartoes: CartaoDeTotal[] = useMemo(
    () => [
      { chave: 'vendas', valor: total, destaque: false, rotulo: t('quitacao.vendas', { count: linhas.length }) },
      { chave: 'total', valor: total, destaque: true },
    ],
    [total, linhas.length, t],
  )

  const abrir = useCallback(
    (escolhidas: readonly PendenteQuitacao[]) => {
      abertura.current += 1
      credito.reiniciar()
      setPagamentos([])
      setPainelBruto(null)
      setTrocoContraValeBruto(false)
      setNfce(semNfce)
      setImpedimento(null)
      setVales([])
      setLinhas([...escolhidas])
      setAberto(true)
    },
    [credito],
  )

  const fechar = useCallback(() => {
    setAberto(false)
    setPainelBruto(null)
  }, [])

  // While open: the company's payment options, and the customer's vouchers when known.
  useEffect(() => {
    if (!aberto) return
    const esta = abertura.current
    const vivo = () => abertura.current === esta
    fechamentoVendaService.opcoesDePagamento(empresaStore.idDaEmpresa()).then(
      (o) => vivo() && setOpcoes(o),
      (e) => vivo() && toast.error(textoDoErro(e)),
    )
    if (clienteId !== null && clienteId !== CONSUMIDOR_FINAL)
      valesDoClienteDisponiveis(clienteId).then(
        (v) => vivo() && setVales(v),
        (e) => void logger.general('quitacao.vales', textoDoErro(e)),
      )
  }, [aberto, clienteId])

  const registrarLiberacao = useCallback(
    (r: RegistroLiberacao) => void logger.general('quitacao.liberacao', linhaDaLiberacao(r, linhas)),
    [linhas],
  )

  const lancar = useCallback((entrada: Pagamento, manterPainel = false) => {
    if (!maiorQueZero(entrada.valor)) return
    setPagamentos((atual) => [...atual, entrada])
    setImpedimento(null)
    if (!manterPainel) setPainelBruto(null)
  }, [])

  const remover = useCallback((indice: number) => {
    setPagamentos((atual) => atual.filter((_, i) => i !== indice))
    setImpedimento(null)
  }, [])

  const setPainel = useCallback(
    async (p: TipoDoMenu | null) => {
      if (p === 'cheque') {
        const r = await credito.podeAbrir('cheque')
        if (!r.ok) return
        if (r.autorizacao) registrarLiberacao(r.autorizacao)
      }
      setPainelBruto(p)
    },
    [credito, registrarLiberacao],
  )

  const setTrocoContraVale = useCallback((v: boolean) => {
    setTrocoContraValeBruto(v)
    setImpedimento(null)
  }, [])

  const aplicarNfce = useCallback((ativo: boolean, cpf: string) => {
    setNfce({ ativo, cpf })
    setImpedimento(null)
    setPainelBruto(null)
  }, [])

  const imprimirContraVale = useCallback(
    async (valeId: number) => {
      try {
        await imprimirVale(await valeCreditoService.detalhe(valeId))
      } catch (e) {
        void logger.general('quitacao.contraVale', textoDoErro(e))
      }
    },
    [imprimirVale],
  )

  const finalizar = useCallback(async () => {
    if (linhas.length === 0 || caixaId === null || finalizandoRef.current) return
    const problema = problemaDaQuitacao(total, pagamentos, trocoContraVale, nfce)
    if (problema) {
      setImpedimento(t(`quitacao.problema.${problema}`))
      return
    }
    finalizandoRef.current = true
    setFinalizando(true)
    try {
      const cheques = pagamentos.filter((p) => p.tipo === 'cheque').map((p) => p.valor)
      const registros = await credito.conferirAPrazo(null, cheques)
      if (registros === null) return
      for (const r of registros) registrarLiberacao(r)
      const pedido = pedidoDeLiquidacao({
        caixaId,
        linhas,
        total,
        pagamentos,
        moedaBase: opcoes.moedas[0]?.moeda_id ?? (moeda.moedaId === null ? null : Number(moeda.moedaId)),
        simbolo: moeda.simbolo,
        nfce,
        trocoContraVale,
      })
      const r = await quitacaoService.liquidar(pedido)
      if (!liquidacaoFeita(r)) {
        toast.warning(t('quitacao.naoConcluida'))
        return
      }
      const falhas = falhasDeNfce(r)
      if (falhas.length > 0)
        toast.warning([t('quitacao.nfceFalhou'), ...falhas.map((f) => t('quitacao.nfceFalhouVenda', { id: f.vendaId, erro: f.erro }))].join('\n'), {
          duration: 10_000,
          className: 'whitespace-pre-line',
        })
      else toast.success(t('quitacao.concluida'))
      setAberto(false)
      setPainelBruto(null)
      aoConcluir()
      void gavetaService.aoConcluir('quitacao')
      const vale = Number(r.valeCreditoID ?? 0)
      if (vale > 0 && temImpressora) void imprimirContraVale(vale)
    } catch (e) {
      toast.error(textoDoErro(e, t('quitacao.naoConcluida')))
    } finally {
      finalizandoRef.current = false
      setFinalizando(false)
    }
  }, [linhas, caixaId, total, pagamentos, trocoContraVale, nfce, credito, registrarLiberacao, opcoes.moedas, moeda, aoConcluir, temImpressora, imprimirContraVale, t])

  const titulo = t('quitacao.titulo', { cliente: primeira?.n_cliente ?? '' })

  // The closing panel's shape: what a settlement has no use for stays empty.
  const fechamento: Fechamento = {
    titulo,
    itens,
    modo: 'recebimento',
    cartoes,
    dialogoImpressao: null as unknown as ReactElement,
    validadeOrcamento: null,
    aberto,
    abrir: () => undefined,
    fechar,
    opcoes,
    combinadoDoOrcamento: [],
    pagamentos,
    lancar,
    remover,
    ajustes: { desconto: '0', acrescimo: '0', frete: '0' },
    aplicarAjustes: async () => undefined,
    totais: { bruto: total, descontoItens: '0.00', descontoRodape: '0.00', acrescimo: '0.00', frete: '0.00', total, baseDesconto: '0.00' } as Fechamento['totais'],
    saldo,
    sugerido: saldo.restante,
    painel,
    setPainel,
    clienteId,
    valesDoCliente,
    receberNaEntrega: false,
    setReceberNaEntrega: () => undefined,
    presente: null,
    setPresente: () => undefined,
    trocoContraVale,
    setTrocoContraVale,
    observacao: '',
    aplicarObservacao: () => undefined,
    diaDaFicha: null,
    formasDoCliente: null,
    nParcelasDoCliente: null,
    descontoOperadorPct: 0,
    tetoDoCheque: null,
    problema: null,
    impedimento,
    finalizando,
    finalizar: async () => finalizar(),
    carregado: true,
    perguntarPresente: false,
    responderPresente: () => undefined,
    nfce: { ...nfce, aoAplicar: aplicarNfce },
    venda: null,
  }

  return {
    titulo,
    itens,
    cartoes,
    aberto,
    abrir,
    fechar,
    linhas,
    total,
    opcoes,
    pagamentos,
    lancar,
    remover,
    saldo,
    sugerido: saldo.restante,
    painel,
    setPainel,
    clienteId,
    valesDoCliente,
    trocoContraVale,
    setTrocoContraVale,
    impedimento,
    finalizando,
    finalizar,
    nfce: { ...nfce, aplicar: aplicarNfce },
    fechamento,
  }
}

export type Quitacao = ReturnType<typeof useQuitacao>
