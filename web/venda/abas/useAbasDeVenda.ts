// The open sales of the screen as tabs: rebuilt from the stored open sales on entry,
// opened through the model choice and the opening questions, dropped when saved or
// voided. The list is mirrored in a reference so queued item work finds a tab's latest
// state by its number.
import { useCallback, useEffect, useRef, useState } from 'react'
import { textoDoErro } from '../../dados/sql'
import { useLiberacao } from '../../seguranca/liberacao'
import { t } from '../../shell/i18n'
import { toast } from '../../shell/ui'
import { vendaService, type Exigencias, type VendaAberta, type PedidoDeAbertura } from '../ciclo'
import { modeloDav, modeloOrcamento, type AbaVenda } from '../modeloVenda'
import { abaAposFechar, abaSeguinte, criarAba } from '../regrasCarrinho'

export interface FechamentoDeAba {
  numero: number | null
  rotulo: string
  orcamento: boolean
  inutilizando: boolean
  pedir(numero: number): void
  cancelar(): void
  confirmar(numero: number, motivo: string): Promise<boolean>
}

export interface AbasDeVenda {
  vendas: AbaVenda[]
  venda: AbaVenda | null
  ativa: number
  setAtiva(numero: number): void
  atualizar(numero: number, mudanca: (aba: AbaVenda) => AbaVenda): void
  vendasRef: { readonly current: AbaVenda[] }
  novaAba(): Promise<AbaVenda | null>
  montarAba(venda: VendaAberta & { itens?: AbaVenda['itens'] }): AbaVenda
  irParaProxima(): void
  concluir(hibridoId: number): void
  exigencias: Exigencias | null
  novaOperacao: { aberto: boolean; modelo: number; fechar(): void; iniciar(pedido: PedidoDeAbertura): Promise<AbaVenda> }
  escolhaDeModelo: { modelos: number[] | null; escolher(modelo: number | null): void }
  fechar: FechamentoDeAba
}

const precisaPerguntar = (e: Exigencias | null) => !!e && (e.pedirCliente || e.pedirVendedor || e.perguntarCpf)

function mostrarFalha(erro: unknown) {
  toast.error(textoDoErro(erro, t('checkout.abertura.erro')))
}

export function useAbasDeVenda(ativo: boolean, vendaLiberada: boolean): AbasDeVenda {
  const liberacao = useLiberacao()
  const [vendas, setVendas] = useState<AbaVenda[]>([])
  const [ativa, setAtivaEstado] = useState(0)
  const vendasRef = useRef<AbaVenda[]>([])
  const contador = useRef(1)
  const criouAlguma = useRef(false)
  const [exigencias, setExigencias] = useState<Exigencias | null>(null)
  const exigenciasRef = useRef<Promise<Exigencias> | null>(null)
  const abrindo = useRef(false)
  const [operacao, setOperacao] = useState<{ aberto: boolean; modelo: number }>({ aberto: false, modelo: modeloDav })
  const [modelos, setModelos] = useState<number[] | null>(null)
  const escolhaRef = useRef<((m: number | null) => void) | null>(null)
  const operacaoRef = useRef<((aba: AbaVenda | null) => void) | null>(null)
  const [fechando, setFechando] = useState<{ numero: number | null; inutilizando: boolean }>({ numero: null, inutilizando: false })

  const definir = useCallback((lista: AbaVenda[]) => {
    vendasRef.current = lista
    setVendas(lista)
  }, [])

  const atualizar = useCallback(
    (numero: number, mudanca: (aba: AbaVenda) => AbaVenda) => {
      definir(vendasRef.current.map((a) => (a.numero === numero ? mudanca(a) : a)))
    },
    [definir],
  )

  const montarAba = useCallback(
    (v: VendaAberta & { itens?: AbaVenda['itens'] }): AbaVenda => {
      criouAlguma.current = true
      const aba = { ...criarAba(contador.current++, { hibridoId: v.hibridoId, rotulo: v.rotulo, cabecalho: v.cabecalho, modelo: v.modelo }), itens: v.itens ?? [] }
      definir([...vendasRef.current, aba])
      setAtivaEstado(aba.numero)
      return aba
    },
    [definir],
  )

  useEffect(() => {
    if (!ativo) return
    let vivo = true
    vendaService
      .reabrir()
      .then((reabertas) => {
        if (!vivo || criouAlguma.current) return
        const abas = reabertas.map((v) => ({ ...criarAba(contador.current++, v), itens: v.itens }))
        definir(abas)
        setAtivaEstado((a) => (a === 0 && abas.length > 0 ? abas[0].numero : a))
      })
      .catch(() => vivo && toast.error(t('checkout.abertura.erro')))
    return () => {
      vivo = false
    }
  }, [ativo, definir])

  const lerExigencias = useCallback(() => {
    exigenciasRef.current ??= vendaService.exigencias().then((e) => {
      setExigencias(e)
      return e
    })
    return exigenciasRef.current
  }, [])

  useEffect(() => {
    if (ativo) void lerExigencias().catch(() => (exigenciasRef.current = null))
  }, [ativo, lerExigencias])

  const escolherModelo = useCallback(async (): Promise<number | null> => {
    const lista = await vendaService.modelos()
    if (lista.length <= 1) return lista[0] ?? modeloDav
    return new Promise<number | null>((resolver) => {
      escolhaRef.current = resolver
      setModelos(lista)
    })
  }, [])

  const novaAba = useCallback(async (): Promise<AbaVenda | null> => {
    if (!vendaLiberada) {
      toast.warning(t('checkout.abertura.abraOCaixa'))
      return null
    }
    if (abrindo.current) return null
    abrindo.current = true
    try {
      const modelo = await escolherModelo()
      if (modelo === null) return null
      const e = await lerExigencias()
      if (precisaPerguntar(e)) {
        return await new Promise<AbaVenda | null>((resolver) => {
          operacaoRef.current = resolver
          setOperacao({ aberto: true, modelo })
        })
      }
      return montarAba(await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null, modelo }))
    } catch (erro) {
      mostrarFalha(erro)
      return null
    } finally {
      abrindo.current = false
    }
  }, [vendaLiberada, escolherModelo, lerExigencias, montarAba])

  const ativaReal = vendas.some((a) => a.numero === ativa) ? ativa : (vendas[0]?.numero ?? 0)
  const venda = vendas.find((a) => a.numero === ativaReal) ?? null

  const irParaProxima = useCallback(() => {
    const proxima = abaSeguinte(vendasRef.current, ativaReal)
    if (proxima !== null) setAtivaEstado(proxima)
  }, [ativaReal])

  const remover = useCallback(
    (numero: number) => {
      const lista = vendasRef.current
      setAtivaEstado((a) => abaAposFechar(lista, numero, a))
      definir(lista.filter((a) => a.numero !== numero))
    },
    [definir],
  )

  const concluir = useCallback(
    (hibridoId: number) => {
      const aba = vendasRef.current.find((a) => a.hibridoId === hibridoId)
      if (aba) remover(aba.numero)
    },
    [remover],
  )

  const abaFechando = vendas.find((a) => a.numero === fechando.numero) ?? null

  const confirmarFechamento = useCallback(
    async (numero: number, motivo: string): Promise<boolean> => {
      const aba = vendasRef.current.find((a) => a.numero === numero)
      if (!aba) return false
      setFechando((f) => ({ ...f, inutilizando: true }))
      try {
        let registro = null
        if (aba.itens.length > 0) {
          registro = await liberacao.pedir({ tipo: 'inutilizarVenda' })
          if (!registro) return false
        }
        await vendaService.inutilizar(aba.hibridoId, motivo, registro)
        remover(numero)
        setFechando({ numero: null, inutilizando: false })
        return true
      } catch (erro) {
        toast.error(textoDoErro(erro, t('checkout.erroAlterar')))
        return false
      } finally {
        setFechando((f) => ({ ...f, inutilizando: false }))
      }
    },
    [liberacao, remover],
  )

  return {
    vendas,
    venda,
    ativa: ativaReal,
    setAtiva: setAtivaEstado,
    atualizar,
    vendasRef,
    novaAba,
    montarAba,
    irParaProxima,
    concluir,
    exigencias,
    novaOperacao: {
      aberto: operacao.aberto,
      modelo: operacao.modelo,
      fechar: () => {
        setOperacao((o) => ({ ...o, aberto: false }))
        operacaoRef.current?.(null)
        operacaoRef.current = null
      },
      // A failure is the caller's to show: the questions stay open for another try.
      async iniciar(pedido) {
        const aba = montarAba(await vendaService.iniciar({ ...pedido, modelo: operacao.modelo }))
        setOperacao((o) => ({ ...o, aberto: false }))
        operacaoRef.current?.(aba)
        operacaoRef.current = null
        return aba
      },
    },
    escolhaDeModelo: {
      modelos,
      escolher(modelo) {
        setModelos(null)
        escolhaRef.current?.(modelo)
        escolhaRef.current = null
      },
    },
    fechar: {
      numero: abaFechando?.numero ?? null,
      rotulo: abaFechando?.rotulo ?? '',
      orcamento: abaFechando?.modelo === modeloOrcamento,
      inutilizando: fechando.inutilizando,
      pedir: (numero) => setFechando({ numero, inutilizando: false }),
      cancelar: () => setFechando({ numero: null, inutilizando: false }),
      confirmar: confirmarFechamento,
    },
  }
}
