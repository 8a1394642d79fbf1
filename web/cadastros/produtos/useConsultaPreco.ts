// The price check's state: the consultation of a code or of the route's product, the
// store stock per grade, the selected grade, the cost panel and the consignments dialog.
// Answers of a consultation that a newer one replaced are dropped, and so are the stock,
// cost and consignment answers that arrive for a product no longer shown.
import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from 'react'
import { pdvStore } from '../../dados/pdv'
import { textoDoErro } from '../../dados/sql'
import { t } from '../../shell/i18n'
import { consultaProdutoService, type CondicionalDaPeca, type ConsultaProduto, type EstoqueLoja } from './consultaProdutoService'
import { chaveDoEstoque, gradeComSeta } from './navegacaoConsulta'
import { exibeSaldo } from './regrasDaConsulta'
import { useAtual } from '../../shell/useAtual'

export type EstadoConsulta = 'espera' | 'consultando' | 'achado' | 'erro'

export type EstadoCusto =
  | { tipo: 'fechado' }
  | { tipo: 'carregando' }
  | { tipo: 'aberto'; valor: string | null }
  | { tipo: 'erro'; msg: string }

export interface AlvoCondicionais {
  gradeId: number | null
  rotulo: string
}

export interface Condicionais {
  alvo: AlvoCondicionais | null
  lista: CondicionalDaPeca[]
  erro: string | null
  carregando: boolean
}

const semCondicionais: Condicionais = { alvo: null, lista: [], erro: null, carregando: false }

/** Whether the terminal shows stock, read from the terminal row each time it is asked. */
export function useExibeSaldo(): boolean {
  const pdv = useSyncExternalStore(pdvStore.subscribe, pdvStore.atual, pdvStore.atual)
  useEffect(() => {
    if (!pdvStore.atual()) void pdvStore.carregar().catch(() => null)
  }, [])
  return exibeSaldo(pdv as { exibir_saldo?: unknown } | null)
}

export function useConsultaPreco(rota: { produto?: number; grade?: number }) {
  const mostraSaldo = useExibeSaldo()
  const [estado, setEstado] = useState<EstadoConsulta>('espera')
  const [produto, setProduto] = useState<ConsultaProduto | null>(null)
  const [erro, setErro] = useState<{ texto: string; codigo: string } | null>(null)
  const [estoques, setEstoques] = useState<Record<string, EstoqueLoja[]>>({})
  const [grade, setGrade] = useState<number | null>(null)
  const [outrosPrecos, setOutrosPrecos] = useState(false)
  const [podeVerCusto, setPodeVerCusto] = useState(false)
  const [custo, setCusto] = useState<EstadoCusto>({ tipo: 'fechado' })
  const [condicionais, setCondicionais] = useState<Condicionais>(semCondicionais)
  // Bumped by every consultation: whatever answers for an older one is dropped.
  const geracao = useRef(0)
  const pedidosDeEstoque = useRef(new Set<string>())
  // Re-renders once a stock request is out, so its spinner shows.
  const [, setPedidos] = useState(0)
  const produtoRef = useRef<ConsultaProduto | null>(null)
  const saldoRef = useAtual(mostraSaldo)

  useEffect(() => {
    let vivo = true
    consultaProdutoService.podeVerCusto().then(
      (sim) => vivo && setPodeVerCusto(sim),
      () => vivo && setPodeVerCusto(false),
    )
    return () => {
      vivo = false
    }
  }, [])

  const pedirEstoque = useCallback((p: ConsultaProduto, gradeId: number | null) => {
    const chave = chaveDoEstoque(gradeId)
    if (!saldoRef.current || pedidosDeEstoque.current.has(chave)) return
    pedidosDeEstoque.current.add(chave)
    const minha = geracao.current
    setPedidos((n) => n + 1)
    void consultaProdutoService
      .estoqueNasLojas(p.id, gradeId)
      .catch(() => [] as EstoqueLoja[])
      .then((lista) => {
        if (geracao.current !== minha) return
        setEstoques((m) => ({ ...m, [chave]: lista }))
      })
  }, [saldoRef])

  const consultarCom = useCallback(
    (carregar: () => Promise<ConsultaProduto>, codigo: string, aoAchar?: (p: ConsultaProduto) => void) => {
      const minha = ++geracao.current
      pedidosDeEstoque.current = new Set()
      setEstado('consultando')
      setErro(null)
      setEstoques({})
      setGrade(null)
      setOutrosPrecos(false)
      setCusto({ tipo: 'fechado' })
      setCondicionais(semCondicionais)
      return carregar().then(
        (p) => {
          if (geracao.current !== minha) return
          produtoRef.current = p
          setProduto(p)
          setEstado('achado')
          if (p.grades.length === 0) pedirEstoque(p, null)
          aoAchar?.(p)
        },
        (falha: unknown) => {
          if (geracao.current !== minha) return
          produtoRef.current = null
          setProduto(null)
          setErro({ texto: textoDoErro(falha, t('consultarPreco.naoEncontrado')), codigo: codigo.trim() })
          setEstado('erro')
        },
      )
    },
    [pedirEstoque],
  )

  const selecionarGrade = useCallback(
    (gradeId: number) => {
      setGrade(gradeId)
      const p = produtoRef.current
      if (p) pedirEstoque(p, gradeId)
    },
    [pedirEstoque],
  )

  const consultar = useCallback(
    (texto: string) => {
      if (texto.trim() === '') return
      void consultarCom(() => consultaProdutoService.consultar(texto), texto)
    },
    [consultarCom],
  )

  // The route's product is consulted once, and its grade applied once that product is in.
  const rotaAplicada = useRef(false)
  useEffect(() => {
    if (rotaAplicada.current || rota.produto === undefined) return
    rotaAplicada.current = true
    const { produto: id, grade: gradeDaRota } = rota
    void consultarCom(
      () => consultaProdutoService.consultarPorId(id),
      String(id),
      (p) => {
        if (gradeDaRota !== undefined && p.grades.some((g) => Number(g.id) === gradeDaRota)) selecionarGrade(gradeDaRota)
      },
    )
  }, [rota, consultarCom, selecionarGrade])

  const moverGrade = useCallback(
    (tecla: 'ArrowDown' | 'ArrowUp'): boolean => {
      const p = produtoRef.current
      if (!p || p.grades.length === 0) return false
      const proxima = gradeComSeta(
        p.grades.map((g) => Number(g.id)),
        grade,
        tecla,
      )
      if (proxima !== null) selecionarGrade(proxima)
      return true
    },
    [grade, selecionarGrade],
  )

  const alternarCusto = useCallback(() => {
    const p = produtoRef.current
    if (!p) return
    if (custo.tipo === 'aberto' || custo.tipo === 'erro') return setCusto({ tipo: 'fechado' })
    if (custo.tipo === 'carregando') return
    const minha = geracao.current
    setCusto({ tipo: 'carregando' })
    consultaProdutoService.custoNaConsulta(p.id, p.empresaId).then(
      (valor) => geracao.current === minha && setCusto({ tipo: 'aberto', valor }),
      (falha: unknown) => geracao.current === minha && setCusto({ tipo: 'erro', msg: textoDoErro(falha, t('consultarPreco.erroCusto')) }),
    )
  }, [custo])

  const condicionaisPedido = useRef(0)
  const abrirCondicionais = useCallback((alvo: AlvoCondicionais) => {
    const p = produtoRef.current
    if (!p) return
    const minha = ++condicionaisPedido.current
    setCondicionais({ alvo, lista: [], erro: null, carregando: true })
    consultaProdutoService.condicionaisDoProduto(p.id, p.empresaId, alvo.gradeId).then(
      (lista) => condicionaisPedido.current === minha && setCondicionais((c) => ({ ...c, lista, carregando: false })),
      (falha: unknown) =>
        condicionaisPedido.current === minha &&
        setCondicionais((c) => ({ ...c, erro: textoDoErro(falha, t('consultarPreco.condicionalErro')), carregando: false })),
    )
  }, [])
  const fecharCondicionais = useCallback(() => {
    condicionaisPedido.current++
    setCondicionais(semCondicionais)
  }, [])

  return {
    mostraSaldo,
    estado,
    produto,
    erro,
    estoqueAtual: estoques[chaveDoEstoque(grade)] ?? null,
    carregandoEstoque: pedidosDeEstoque.current.has(chaveDoEstoque(grade)) && !(chaveDoEstoque(grade) in estoques),
    grade,
    selecionarGrade,
    moverGrade,
    consultar,
    outrosPrecos,
    alternarOutrosPrecos: () => setOutrosPrecos((a) => !a),
    podeVerCusto,
    custo,
    alternarCusto,
    condicionais,
    abrirCondicionais,
    fecharCondicionais,
  }
}

export type ConsultaPreco = ReturnType<typeof useConsultaPreco>
