// The sale screens' import of a customer's consignment pieces: whose pieces (the sale's
// customer or another), which pieces (the pending-pieces dialog), then into which sale —
// the customer's open one or new ones, one per seller when the operator asks — each
// sale's lines filled as one job of the item queue, so nothing interleaves with a scan.
import { useCallback, useRef, useState } from 'react'
import { vendedoresDaEmpresa } from '../../cadastros/pessoas'
import { textoDoErro } from '../../dados/sql'
import { t } from '../../shell/i18n'
import { toast } from '../../shell/ui'
import type { AbasDeVenda } from '../abas/useAbasDeVenda'
import { vendaService } from '../ciclo'
import { condicionalService } from '../condicional/condicionalService'
import { naFila } from '../itens/filaDeItens'
import { consumidorFinal, type AbaVenda } from '../modeloVenda'
import {
  abaDoCliente,
  agruparPorVendedor,
  colocarNaVenda,
  gruposEmConflito,
  problemaDasMarcadas,
  quantidadesNaVenda,
  temPecasDeCondicional,
  vendedorDoRegistro,
  type GrupoDeVendedor,
  type Marcada,
  type VendedorDaCondicional,
} from './importacaoCondicional'

export interface ClienteDaImportacao {
  id: number
  nome: string
}

/** The question the import waits on. */
export type PerguntaDaImportacao =
  | { tipo: 'aba'; nome: string; venda: string }
  | { tipo: 'vendedores'; grupos: GrupoDeVendedor[] }
  | { tipo: 'vendedorDaAba'; nome: string; travado: boolean; grupos: GrupoDeVendedor[] }

/** An answer: yes/no to the open-sale question; for the seller questions, how to split or which seller. */
export type RespostaDaImportacao = { tipo: 'sim' } | { tipo: 'nao' } | { tipo: 'cada' } | { tipo: 'manter' } | { tipo: 'vendedor'; vendedorId: number | null }

export interface ImportacaoDeCondicional {
  aberto: boolean
  escolhendoCliente: boolean
  cliente: ClienteDaImportacao | null
  reservadas: Record<number, number>
  pergunta: PerguntaDaImportacao | null
  confirmandoCliente: ClienteDaImportacao | null
  responderCliente(sim: boolean): void
  /** Answers the open question; null backs out of it. */
  responder(resposta: RespostaDaImportacao | null): void
  abrir(clienteDaVenda: ClienteDaImportacao | null): void
  fechar(): void
  escolherCliente(cliente: ClienteDaImportacao): void
  confirmar(marcadas: Marcada[]): Promise<void>
}

class Cancelada extends Error {}

async function nomeDoVendedor(id: number | null | undefined): Promise<string> {
  const n = Number(id)
  if (!(n > 0)) return t('condicional.importar.semVendedor')
  const lista = await vendedoresDaEmpresa().catch(() => [])
  const v = lista.find((x) => Number(x.id) === n)
  return v?.nome?.trim() || `#${n}`
}

export function useImportarCondicional({ abas, vendaLiberada }: { abas: AbasDeVenda; vendaLiberada: boolean }): ImportacaoDeCondicional {
  const [aberto, setAberto] = useState(false)
  const [escolhendoCliente, setEscolhendoCliente] = useState(false)
  const [cliente, setCliente] = useState<ClienteDaImportacao | null>(null)
  const [reservadas, setReservadas] = useState<Record<number, number>>({})
  const [pergunta, setPergunta] = useState<PerguntaDaImportacao | null>(null)
  const [confirmandoCliente, setConfirmandoCliente] = useState<ClienteDaImportacao | null>(null)
  const ref = useRef({ abas, vendaLiberada, cliente, reservadas, confirmandoCliente })
  ref.current = { abas, vendaLiberada, cliente, reservadas, confirmandoCliente }
  const resposta = useRef<((r: RespostaDaImportacao | null) => void) | null>(null)

  const perguntar = useCallback(
    (p: PerguntaDaImportacao) =>
      new Promise<RespostaDaImportacao | null>((resolver) => {
        resposta.current = resolver
        setPergunta(p)
      }),
    [],
  )

  const fechar = useCallback(() => {
    setAberto(false)
    setEscolhendoCliente(false)
    setConfirmandoCliente(null)
    setCliente(null)
    setReservadas({})
    setPergunta(null)
    resposta.current?.(null)
    resposta.current = null
  }, [])

  const escolherCliente = useCallback((c: ClienteDaImportacao) => {
    setEscolhendoCliente(false)
    setConfirmandoCliente(null)
    setCliente(c)
    setReservadas(quantidadesNaVenda(abaDoCliente(ref.current.abas.vendasRef.current, c.id)))
    setAberto(true)
  }, [])

  const abrir = useCallback((daVenda: ClienteDaImportacao | null) => {
    if (!daVenda || daVenda.id === consumidorFinal) {
      setEscolhendoCliente(true)
      return
    }
    setConfirmandoCliente(daVenda)
  }, [])

  /** One queued job per sale: the pieces go in from the tab's latest state, and the tab shows what went in. */
  const colocar = useCallback(async (numero: number, clienteId: number, pecas: Marcada[], vendedorId: number | null) => {
    return naFila(async () => {
      const { abas } = ref.current
      const aba = abas.vendasRef.current.find((a) => a.numero === numero)
      if (!aba) throw new Error(t('condicional.importar.vendaSumiu'))
      const r = await colocarNaVenda(aba, pecas, { clienteId, vendedorId })
      abas.atualizar(numero, (a) => ({
        ...a,
        itens: r.venda.itens,
        ...(r.cabecalho ? { cabecalho: { ...a.cabecalho, ...r.cabecalho } as AbaVenda['cabecalho'] } : {}),
        ...(r.rotulo ? { rotulo: r.rotulo } : {}),
      }))
      abas.setAtiva(numero)
      return r
    })
  }, [])

  const confirmar = useCallback(
    async (marcadas: Marcada[]) => {
      const c = ref.current.cliente
      if (!c) return
      const inicio = ref.current.reservadas
      const problema = problemaDasMarcadas(marcadas, inicio)
      if (problema) {
        toast.warning(problema)
        throw new Error(problema)
      }
      let entrou = 0
      try {
        const aberta = abaDoCliente(ref.current.abas.vendasRef.current, c.id)
        let naAberta = false
        if (aberta) {
          const r = await perguntar({ tipo: 'aba', nome: c.nome, venda: aberta.rotulo })
          if (r === null) throw new Cancelada()
          naAberta = r.tipo === 'sim'
        }
        const comQuantidade = marcadas.filter((m) => m.quantidade > 0)
        const ids = [...new Set(comQuantidade.map((m) => m.item.condicional_id))]
        const vendedores = new Map<number, VendedorDaCondicional>()
        for (const id of ids) vendedores.set(id, vendedorDoRegistro(await condicionalService.getDetail(id)))
        const grupos = agruparPorVendedor(comQuantidade, (id) => vendedores.get(id) ?? vendedorDoRegistro(null))

        if (aberta && naAberta) {
          let vendedorId: number | null = null
          const conflito = gruposEmConflito(grupos, aberta.cabecalho.vendedor_id)
          if (conflito.length > 0) {
            const r = await perguntar({
              tipo: 'vendedorDaAba',
              nome: await nomeDoVendedor(aberta.cabecalho.vendedor_id),
              travado: temPecasDeCondicional(aberta),
              grupos: conflito,
            })
            if (r === null || (r.tipo !== 'manter' && r.tipo !== 'vendedor')) throw new Cancelada()
            if (r.tipo === 'vendedor' && !temPecasDeCondicional(aberta)) vendedorId = r.vendedorId
          }
          const r = await colocar(aberta.numero, c.id, comQuantidade, vendedorId)
          entrou += r.colocadas
          if (r.erro) throw r.erro
        } else {
          let vendas: { vendedorId: number | null; pecas: Marcada[] }[]
          if (grupos.length <= 1) vendas = [{ vendedorId: grupos[0]?.vendedorId ?? null, pecas: comQuantidade }]
          else {
            const r = await perguntar({ tipo: 'vendedores', grupos })
            if (r === null) throw new Cancelada()
            if (r.tipo === 'cada') vendas = grupos.map((g) => ({ vendedorId: g.vendedorId, pecas: g.pecas }))
            else if (r.tipo === 'vendedor') vendas = [{ vendedorId: r.vendedorId, pecas: comQuantidade }]
            else throw new Cancelada()
          }
          for (const v of vendas) {
            if (!ref.current.vendaLiberada) throw new Error(t('checkout.abertura.abraOCaixa'))
            const nova = await vendaService.iniciar({ cliente: { id: c.id }, vendedorId: v.vendedorId, cpfNota: null })
            const aba = ref.current.abas.montarAba(nova)
            const r = await colocar(aba.numero, c.id, v.pecas, v.vendedorId)
            entrou += r.colocadas
            if (r.erro) throw r.erro
          }
        }
        toast.success(t('condicional.importar.sucesso'))
        fechar()
      } catch (erro) {
        if (erro instanceof Cancelada) {
          toast.error(t('condicional.importar.cancelada'))
          throw erro
        }
        toast.error(textoDoErro(erro, t('condicional.importar.erro')))
        if (entrou > 0) {
          toast.warning(t('condicional.importar.parcial'))
          fechar()
          return
        }
        throw erro
      } finally {
        setPergunta(null)
        resposta.current = null
      }
    },
    [colocar, fechar, perguntar],
  )

  return {
    aberto,
    escolhendoCliente,
    cliente,
    reservadas,
    pergunta,
    confirmandoCliente,
    responderCliente(sim) {
      const c = ref.current.confirmandoCliente
      setConfirmandoCliente(null)
      if (sim && c) escolherCliente(c)
      else setEscolhendoCliente(true)
    },
    responder(r) {
      const resolver = resposta.current
      resposta.current = null
      setPergunta(null)
      resolver?.(r)
    },
    abrir,
    fechar,
    escolherCliente,
    confirmar,
  }
}
