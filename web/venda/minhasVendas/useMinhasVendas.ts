// Loading the dashboard for a period: the customers served start without being awaited,
// the seller's sales are awaited; each load takes a new number and only the latest
// load's answers are kept — for both requests — so switching periods quickly never
// shows one period's figures under another's label.
import { useCallback, useEffect, useRef, useState } from 'react'
import { textoDoErro } from '../../dados/sql'
import { vendaConsultaService, type ClientesAtendidos } from '../consulta/vendaConsultaService'
import { figurasDaResposta, figurasPadrao, intervaloDoPeriodo, type FigurasDoPainel, type Periodo } from './painelDeVendas'

const semClientes: ClientesAtendidos = { pessoas: [], segmentos: [] }

export function useMinhasVendas(periodo: Periodo) {
  const [figuras, setFiguras] = useState<FigurasDoPainel>(figurasPadrao)
  const [carregando, setCarregando] = useState(true)
  const [erro, setErro] = useState<string | null>(null)
  const [clientes, setClientes] = useState<ClientesAtendidos>(semClientes)
  const [carregandoClientes, setCarregandoClientes] = useState(true)
  const vez = useRef(0)

  const carregar = useCallback(async (p: Periodo) => {
    const minha = ++vez.current
    const atual = () => vez.current === minha
    setCarregando(true)
    setErro(null)
    const { inicio, fim } = intervaloDoPeriodo(p)
    setCarregandoClientes(true)
    vendaConsultaService.clientesAtendidos(inicio, fim).then(
      (c) => {
        if (!atual()) return
        setClientes(c)
        setCarregandoClientes(false)
      },
      () => {
        if (!atual()) return
        setClientes(semClientes)
        setCarregandoClientes(false)
      },
    )
    try {
      const dados = await vendaConsultaService.minhasVendas(inicio, fim)
      if (atual()) setFiguras(figurasDaResposta(dados))
    } catch (e) {
      if (!atual()) return
      setFiguras(figurasPadrao())
      setErro(textoDoErro(e, 'Não foi possível carregar suas vendas.'))
    } finally {
      if (atual()) setCarregando(false)
    }
  }, [])

  useEffect(() => {
    void carregar(periodo)
  }, [carregar, periodo])

  // Answers that arrive after the screen is gone are dropped too.
  useEffect(
    () => () => {
      vez.current++
    },
    [],
  )

  return { figuras, carregando, erro, clientes, carregandoClientes, recarregar: () => void carregar(periodo) }
}
