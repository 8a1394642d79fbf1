// The line operations of the sale screens: each runs in the item queue on the tab's
// latest state, asks the supervisor what it needs first, and replaces the tab only with
// the service's answer; the authorisation is then recorded on the sale.
import { useCallback, useRef, useState } from 'react'
import { textoDoErro } from '../../dados/sql'
import { liberacaoVenda, useLiberacao, type PedidoLiberacao, type RegistroLiberacao } from '../../seguranca/liberacao'
import { t } from '../../shell/i18n'
import { logger } from '../../shell/logger'
import { toast } from '../../shell/ui'
import { useReferencia } from '../checkout/ReferenciaProvider'
import type { AbaVenda } from '../modeloVenda'
import { mensagens } from '../regrasCarrinho'
import { naFila } from './filaDeItens'
import { itemService, pedidoDeDesconto } from './itemService'

export interface ConfirmacaoDeItem {
  sequencia: number | null
  pedir(sequencia: number): void
  responder(aba: AbaVenda, sim: boolean): Promise<void>
}

export interface ItensDaVenda {
  remover(numero: number, sequencia: number): Promise<boolean>
  alterarPreco(aba: AbaVenda, sequencia: number, valor: string): Promise<boolean>
  alterarQuantidade(aba: AbaVenda, sequencia: number, quantidade: string): Promise<boolean>
  removerAlteracao(aba: AbaVenda, sequencia: number): Promise<boolean>
  alterarReferencia(aba: AbaVenda, sequencia: number): Promise<boolean>
  removendo: { aberto: boolean; abrir(): void; fechar(): void }
  alterando: { aberto: boolean; abrir(): void; fechar(): void; novoPreco: string; setNovoPreco(v: string): void }
  confirmandoRemocao: ConfirmacaoDeItem
  confirmandoAjuste: ConfirmacaoDeItem
}

export interface OpcoesDosItens {
  vendasRef: { readonly current: AbaVenda[] }
  atualizar(numero: number, mudanca: (aba: AbaVenda) => AbaVenda): void
  aoRemover?(aba: AbaVenda, sequencia: number): void
}

export function useItensDaVenda({ vendasRef, atualizar, aoRemover }: OpcoesDosItens): ItensDaVenda {
  const liberacao = useLiberacao()
  const pedirReferencia = useReferencia()
  const [removendo, setRemovendo] = useState(false)
  const [alterando, setAlterando] = useState(false)
  const [novoPreco, setNovoPreco] = useState('')
  const [confirmaRemocao, setConfirmaRemocao] = useState<number | null>(null)
  const [confirmaAjuste, setConfirmaAjuste] = useState<number | null>(null)
  const aoRemoverRef = useRef(aoRemover)
  aoRemoverRef.current = aoRemover

  /** Runs `mudar` on the tab's latest state with the authorisation `pedido` gives, if any. */
  const operar = useCallback(
    (numero: number, pedido: (aba: AbaVenda) => Promise<PedidoLiberacao | null> | PedidoLiberacao | null, mudar: (aba: AbaVenda) => Promise<AbaVenda>): Promise<boolean> =>
      naFila(async () => {
        const aba = vendasRef.current.find((a) => a.numero === numero)
        if (!aba) return false
        try {
          const p = await pedido(aba)
          let registro: RegistroLiberacao | null = null
          if (p) {
            registro = await liberacao.pedir(p)
            if (!registro) return false
          }
          const nova = await mudar(aba)
          atualizar(numero, (a) => ({ ...a, itens: nova.itens }))
          if (registro) {
            try {
              await liberacaoVenda.registrarNaVenda(aba.hibridoId, registro)
            } catch (erro) {
              toast.warning(t('venda.itens.liberacaoNaoRegistrada'))
              void logger.general('ajuste.registrarLiberacao', erro)
            }
          }
          return true
        } catch (erro) {
          toast.error(textoDoErro(erro, t('checkout.erroAlterar')))
          return false
        }
      }),
    [atualizar, liberacao, vendasRef],
  )

  const linha = (aba: AbaVenda, sequencia: number) => {
    const l = aba.itens.find((i) => i.sequencia === sequencia)
    if (!l) throw new Error(mensagens.itemForaDaVenda(sequencia))
    return l
  }

  const remover = useCallback(
    (numero: number, sequencia: number) =>
      operar(
        numero,
        (aba) => {
          const l = linha(aba, sequencia)
          return { tipo: 'removerItem', item: `${l.sequencia} · ${l.descricao}` }
        },
        async (aba) => {
          const nova = await itemService.remover(aba, sequencia)
          aoRemoverRef.current?.(aba, sequencia)
          return nova
        },
      ),
    [operar],
  )

  const alterarPreco = useCallback(
    (aba: AbaVenda, sequencia: number, valor: string) =>
      operar(
        aba.numero,
        (a) => pedidoDeDesconto(a, linha(a, sequencia), valor),
        (a) => itemService.alterarPreco(a, sequencia, valor),
      ),
    [operar],
  )

  const alterarQuantidade = useCallback(
    (aba: AbaVenda, sequencia: number, quantidade: string) =>
      operar(
        aba.numero,
        (a) => liberacaoVenda.pedidoDeSaldo(a, linha(a, sequencia), quantidade, sequencia),
        (a) => itemService.alterarQuantidade(a, sequencia, quantidade),
      ),
    [operar],
  )

  const removerAlteracao = useCallback(
    (aba: AbaVenda, sequencia: number) =>
      operar(
        aba.numero,
        () => null,
        (a) => itemService.removerAlteracaoDePreco(a, sequencia),
      ),
    [operar],
  )

  const alterarReferencia = useCallback(
    async (aba: AbaVenda, sequencia: number) => {
      const l = aba.itens.find((i) => i.sequencia === sequencia)
      if (!l) return false
      const nova = await pedirReferencia({ produto_id: l.produto_id, descricao: l.descricao, atual: l.dados?.referenciaInformada ?? l.referencia ?? null })
      if (nova === null) return false
      return operar(
        aba.numero,
        () => null,
        (a) => itemService.alterarReferencia(a, sequencia, nova),
      )
    },
    [operar, pedirReferencia],
  )

  return {
    remover,
    alterarPreco,
    alterarQuantidade,
    removerAlteracao,
    alterarReferencia,
    removendo: { aberto: removendo, abrir: () => setRemovendo(true), fechar: () => setRemovendo(false) },
    alterando: {
      aberto: alterando,
      abrir: () => {
        setNovoPreco('')
        setAlterando(true)
      },
      fechar: () => setAlterando(false),
      novoPreco,
      setNovoPreco,
    },
    confirmandoRemocao: {
      sequencia: confirmaRemocao,
      pedir: setConfirmaRemocao,
      async responder(aba, sim) {
        const s = confirmaRemocao
        setConfirmaRemocao(null)
        if (sim && s !== null && (await remover(aba.numero, s))) setRemovendo(false)
      },
    },
    confirmandoAjuste: {
      sequencia: confirmaAjuste,
      pedir: setConfirmaAjuste,
      async responder(aba, sim) {
        const s = confirmaAjuste
        setConfirmaAjuste(null)
        if (sim && s !== null && (await removerAlteracao(aba, s))) setAlterando(false)
      },
    },
  }
}
