// The sale screens' conversion of a back-office quote into a new DAV: the quote is read
// and checked first, the operator confirms, then the DAV opens as a new tab and its lines
// are filled in the item queue, so nothing interleaves with a scan.
import { useCallback, useRef, useState } from 'react'
import { textoDoErro } from '../../dados/sql'
import { formatarData, hojeIso } from '../../shell/datas'
import { t } from '../../shell/i18n'
import { toast } from '../../shell/ui'
import type { AbasDeVenda } from '../abas/useAbasDeVenda'
import { vendaService } from '../ciclo'
import type { VistaDaVenda } from '../consulta/situacaoOrcamento'
import { naFila } from '../itens/filaDeItens'
import { modeloDav } from '../modeloVenda'
import { conversaoOrcamento, modalidadeOrcamentoConvertido, type NaoConvertido } from './conversaoOrcamento'

export interface PerguntaDeConversao {
  orcamento: VistaDaVenda
  numero: string
  /** The validity day as dd/mm/aaaa when it is before today, else null. */
  vencido: string | null
}

export interface ConversaoDeOrcamento {
  pedir(orcamentoId: number, numero: string): Promise<void>
  carregando: boolean
  pergunta: PerguntaDeConversao | null
  responder(sim: boolean): Promise<void>
  naoConvertidos: NaoConvertido[]
  fecharAviso(): void
}

const positivo = (v: unknown): number | null => {
  const n = Number(v)
  return Number.isFinite(n) && n > 0 ? n : null
}

/** The quote's validity day when it has passed, as the question shows it. */
export function vencimentoDoOrcamento(validade: unknown, hoje: string): string | null {
  const dia = typeof validade === 'string' ? validade.slice(0, 10) : ''
  return /^\d{4}-\d{2}-\d{2}$/.test(dia) && dia < hoje ? formatarData(dia) : null
}

export function useConverterOrcamento({ abas, vendaLiberada }: { abas: AbasDeVenda; vendaLiberada: boolean }): ConversaoDeOrcamento {
  const [carregando, setCarregando] = useState(false)
  const [pergunta, setPergunta] = useState<PerguntaDeConversao | null>(null)
  const [naoConvertidos, setNaoConvertidos] = useState<NaoConvertido[]>([])
  const ref = useRef({ abas, vendaLiberada, pergunta })
  ref.current = { abas, vendaLiberada, pergunta }
  const ocupado = useRef(false)

  const pedir = useCallback(async (orcamentoId: number, numero: string) => {
    if (!ref.current.vendaLiberada) {
      toast.warning(t('checkout.abertura.abraOCaixa'))
      return
    }
    if (ocupado.current) return
    ocupado.current = true
    setCarregando(true)
    try {
      const orcamento = await conversaoOrcamento.carregar(orcamentoId)
      setPergunta({ orcamento, numero, vencido: vencimentoDoOrcamento(orcamento.orcamento_validade, hojeIso()) })
    } catch (erro) {
      toast.error(textoDoErro(erro, t('condicionalListas.conversao.erro')))
    } finally {
      ocupado.current = false
      setCarregando(false)
    }
  }, [])

  const responder = useCallback(async (sim: boolean) => {
    const p = ref.current.pergunta
    setPergunta(null)
    if (!sim || !p || ocupado.current) return
    ocupado.current = true
    setCarregando(true)
    try {
      const { abas } = ref.current
      const clienteId = positivo(p.orcamento.cliente_id)
      const aberta = await vendaService.iniciar({
        cliente: clienteId === null ? null : { id: clienteId },
        vendedorId: positivo(p.orcamento.vendedor_id),
        cpfNota: null,
        modelo: modeloDav,
      })
      const campos = await conversaoOrcamento.vincular(p.orcamento, aberta.hibridoId)
      const aba = abas.montarAba({ ...aberta, cabecalho: { ...aberta.cabecalho, ...campos } as typeof aberta.cabecalho })
      const r = await naFila(async () => {
        const atual = ref.current.abas.vendasRef.current.find((a) => a.numero === aba.numero) ?? aba
        const convertido = await conversaoOrcamento.converterItens(atual, p.orcamento)
        ref.current.abas.atualizar(aba.numero, (a) => ({
          ...a,
          itens: convertido.venda.itens,
          cabecalho: { ...a.cabecalho, modalidade_id: modalidadeOrcamentoConvertido },
        }))
        ref.current.abas.setAtiva(aba.numero)
        return convertido
      })
      if (r.naoConvertidos.length > 0) setNaoConvertidos(r.naoConvertidos)
      else toast.success(t('condicionalListas.conversao.sucesso'))
      if (r.mudaram > 0) toast.warning(t('condicionalListas.conversao.mudaram', { count: r.mudaram }))
    } catch (erro) {
      toast.error(textoDoErro(erro, t('condicionalListas.conversao.erro')))
    } finally {
      ocupado.current = false
      setCarregando(false)
    }
  }, [])

  return { pedir, carregando, pergunta, responder, naoConvertidos, fecharAviso: () => setNaoConvertidos([]) }
}
