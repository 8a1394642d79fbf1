// The wiring both sale screens share, in the order each part needs the one before: the
// register's situation and menu, the tabs, the header, the scanner line, the lines, the
// closing and the actions, then the benefits.
import { useEffect, useMemo, useState, useSyncExternalStore } from 'react'
import { pdvStore } from '../../dados/pdv'
import { useAuth } from '../../seguranca/useAuth'
import { acoesOcultas, useAbasDeVenda, useAcoesDoCheckout, useBeneficiosDaVenda, useCabecalhoDaVenda, type Layout } from '../abas'
import { useBipagem } from '../busca/useBipagem'
import { operaCaixa as operaOCaixa, podeVender, useSituacaoCaixa } from '../caixa'
import { useMenuDoCaixa } from '../caixa/useMenuDoCaixa'
import { modoDeFechamento } from '../fechamento/pagamentos'
import { useItensDaVenda } from '../itens/useItensDaVenda'
import { modeloOrcamento, type LinhaVenda } from '../modeloVenda'
import { totaisDaVenda } from '../regrasCarrinho'
import { useFechamentoDaTela } from './fechamentoDaTela'
import { useConverterOrcamento } from '../importacao/useConverterOrcamento'
import { useImportarCondicional } from '../importacao/useImportarCondicional'

export function useTelaDeVenda(layout: Layout, opcoes: { teclado?: 'leitor' | 'grade' } = {}) {
  const { isAuthenticated } = useAuth()
  const ativo = isAuthenticated
  const caixa = useSituacaoCaixa(ativo)
  const vendaLiberada = !!caixa && podeVender(caixa.estado)
  const operaCaixa = !!caixa && operaOCaixa(caixa.estado)
  const ocultas = useMemo(() => acoesOcultas({ layout, operaCaixa }), [layout, operaCaixa])
  const pdv = useSyncExternalStore(pdvStore.subscribe, pdvStore.atual, pdvStore.atual)
  useEffect(() => {
    if (ativo && !pdvStore.atual()) void pdvStore.carregar().catch(() => null)
  }, [ativo])

  const menu = useMenuDoCaixa(caixa)
  const abas = useAbasDeVenda(ativo, vendaLiberada)
  const venda = abas.venda
  const cabecalho = useCabecalhoDaVenda(venda, abas.atualizar, ativo)
  const bipagem = useBipagem({ venda, ativa: venda ? abas.ativa : null, vendasRef: abas.vendasRef, atualizar: abas.atualizar })
  const limparDestaque = bipagem.limparDestaque
  const destaqueSeq = bipagem.destaque?.item.sequencia ?? null
  const itens = useItensDaVenda({
    vendasRef: abas.vendasRef,
    atualizar: abas.atualizar,
    aoRemover: (_aba, sequencia) => {
      if (destaqueSeq === sequencia) limparDestaque()
    },
  })
  const modo = modoDeFechamento(caixa?.estado ?? 'nao-opera', venda?.modelo === modeloOrcamento)
  const fechamento = useFechamentoDaTela({ venda, modo, aoFechar: abas.concluir })
  const [itemSelecionado, setItemSelecionado] = useState<LinhaVenda | null>(null)
  const condicional = useImportarCondicional({ abas, vendaLiberada })
  const acoes = useAcoesDoCheckout({
    abas,
    importar: condicional,
    cabecalho,
    bipagem,
    itens: { pedirRemocao: itens.removendo.abrir, pedirPreco: itens.alterando.abrir },
    menu,
    fechamento,
    vendaLiberada,
    teclado: opcoes.teclado,
    ocultas,
    itemSelecionado,
  })
  const conversao = useConverterOrcamento({ abas, vendaLiberada })
  const importacoes = { conversao, condicional }
  const { beneficios, participa } = useBeneficiosDaVenda(venda)
  const totais = useMemo(() => totaisDaVenda(venda ?? { itens: [] }), [venda])

  return {
    autenticado: isAuthenticated,
    pdv,
    caixa,
    vendaLiberada,
    operaCaixa,
    ocultas,
    menu,
    abas,
    venda,
    cabecalho,
    bipagem,
    itens,
    modo,
    fechamento,
    acoes,
    beneficios,
    participa,
    totais,
    setItemSelecionado,
    importacoes,
  }
}

export type TelaDeVenda = ReturnType<typeof useTelaDeVenda>
