// Sending pieces from the consignment detail: the scanned text, the product found
// (several variations → the operator picks one), the optional pricing, and each answer of
// the back office (already with the customer → send again?, no stock → send anyway?).
import { useCallback, useRef, useState } from 'react'
import { textoDoErro } from '../../dados/sql'
import { t } from '../../shell/i18n'
import { lerNumeroDigitado } from '../../shell/numeros'
import { toast } from '../../shell/ui'
import { lerMultiplicador } from '../regrasCarrinho'
import { condicionalService, type EnvioDeItem } from './condicionalService'
import type { ProdutoDaCondicional, RegistroCondicional } from './tipos'
import type { ItemParaEscolha } from '../busca/EscolhaDeItem'

export interface Pergunta {
  titulo: string
  mensagem: string
  acaoLabel: string
  onConfirm: () => void
}

/** What a line of the scanning field asks for. */
export type PedidoDoCampo = { tipo: 'pesquisar'; quantidade: number; descricao: string } | { tipo: 'codigo'; quantidade: number; codigo: string }

/**
 * Empty → the product search; "2*" → the search with quantity 2; "2*camisa" → the search
 * with that description; "3*7891…" or a bare code → that code.
 */
export function lerCampoDeEnvio(texto: string): PedidoDoCampo {
  const t = texto.trim()
  if (t === '') return { tipo: 'pesquisar', quantidade: 1, descricao: '' }
  const m = lerMultiplicador(t)
  if (!m) return { tipo: 'codigo', quantidade: 1, codigo: t }
  const q = Number(m.quantidade)
  const quantidade = Number.isFinite(q) && q > 0 ? q : 1
  if (m.resto === '') return { tipo: 'pesquisar', quantidade, descricao: '' }
  if (!/^\d/.test(m.resto)) return { tipo: 'pesquisar', quantidade, descricao: m.resto }
  return { tipo: 'codigo', quantidade, codigo: m.resto }
}

export interface PecaEmPreco {
  produto: ProdutoDaCondicional
  quantidade: number
}

interface Opcoes {
  condicionalId: number
  registro: RegistroCondicional | null
  aoAtualizar: (r: RegistroCondicional) => void
  focarCampo: (selecionar?: boolean) => void
}

export function useEnvioDePecas({ condicionalId, registro, aoAtualizar, focarCampo }: Opcoes) {
  const [ocupado, setOcupado] = useState(false)
  const [pesquisa, setPesquisa] = useState<{ quantidade: number; descricao: string } | null>(null)
  const [escolha, setEscolha] = useState<{ itens: ItemParaEscolha[]; aoEscolher: (i: ItemParaEscolha) => void } | null>(null)
  const [pergunta, setPergunta] = useState<Pergunta | null>(null)
  const [emPreco, setEmPreco] = useState<PecaEmPreco | null>(null)
  const registroRef = useRef(registro)
  registroRef.current = registro

  const enviar = useCallback(
    async (envio: EnvioDeItem & { descricao: string }) => {
      setOcupado(true)
      try {
        const r = await condicionalService.registrarItem(condicionalId, envio)
        if (r.kind === 'ok') {
          aoAtualizar(r.condicional)
          toast.success(t('condicional.detalhe.itemRegistrado'))
          focarCampo()
        } else if (r.kind === 'ambiguo') {
          setEscolha({ itens: r.itens, aoEscolher: (i) => void enviar({ ...envio, produtoId: i.produto_id ?? i.id, gradeId: i.grade_id, quantidade: Number(r.quantidade) || envio.quantidade }) })
        } else if (r.kind === 'jaEnviado') {
          setPergunta({ titulo: t('condicional.detalhe.jaEnviado'), mensagem: r.msg, acaoLabel: t('condicional.detalhe.reenviar'), onConfirm: () => void enviar({ ...envio, reenviar: true }) })
        } else {
          setPergunta({ titulo: t('condicional.detalhe.semSaldo'), mensagem: r.msg, acaoLabel: t('condicional.detalhe.lancarMesmoAssim'), onConfirm: () => void enviar({ ...envio, permissaoVendaSemEstoque: true }) })
        }
      } catch (e) {
        toast.error(textoDoErro(e, t('condicional.detalhe.erroRegistrar')))
        focarCampo(true)
      } finally {
        setOcupado(false)
      }
    },
    [condicionalId, aoAtualizar, focarCampo],
  )

  /** Sends at the given price, asking first when the quantity is above the stock shown. */
  const enviarComPreco = useCallback(
    (produto: ProdutoDaCondicional, quantidade: number, preco: number | string) => {
      const envio = { produtoId: produto.id, gradeId: produto.grade_id, quantidade, precoVenda: preco, descricao: produto.descricao }
      const saldo = Number(produto.saldo)
      if (produto.saldo !== null && produto.saldo !== undefined && Number.isFinite(saldo) && quantidade > saldo) {
        setPergunta({
          titulo: t('condicional.detalhe.semSaldo'),
          mensagem: t('condicional.confirmarSemSaldo', { produto: produto.descricao, saldo, qtd: quantidade }),
          acaoLabel: t('condicional.detalhe.lancarMesmoAssim'),
          onConfirm: () => void enviar({ ...envio, permissaoVendaSemEstoque: true }),
        })
        return
      }
      void enviar(envio)
    },
    [enviar],
  )

  const localizar = useCallback(
    async (produtoId: number, gradeId: number | null, quantidadeDigitada: number) => {
      setOcupado(true)
      try {
        const r = await condicionalService.localizarItem(condicionalId, produtoId, gradeId)
        if (r.kind === 'ambiguo') {
          setEscolha({ itens: r.itens, aoEscolher: (i) => void localizar(i.produto_id ?? i.id, i.grade_id, quantidadeDigitada) })
          return
        }
        const p = r.produto
        const doProduto = Number(p.quantidade)
        const quantidade = quantidadeDigitada > 1 ? quantidadeDigitada : Number.isFinite(doProduto) && doProduto > 0 ? doProduto : 1
        if (registroRef.current?.permitir_editar_preco_condicional === true) setEmPreco({ produto: p, quantidade })
        else enviarComPreco(p, quantidade, p.valor_venda)
      } catch (e) {
        toast.error(textoDoErro(e, t('condicional.detalhe.erroLocalizar')))
        focarCampo(true)
      } finally {
        setOcupado(false)
      }
    },
    [condicionalId, enviarComPreco, focarCampo],
  )

  /** The scanning field's Enter. Answers whether the field should be emptied. */
  const aoEnter = useCallback(
    async (texto: string): Promise<boolean> => {
      const pedido = lerCampoDeEnvio(texto)
      if (pedido.tipo === 'pesquisar') {
        setPesquisa({ quantidade: pedido.quantidade, descricao: pedido.descricao })
        return true
      }
      setOcupado(true)
      try {
        const achado = await condicionalService.resolverCodigo(pedido.codigo)
        if (achado.tipo === 'um') await localizar(achado.produtoId, achado.gradeId, pedido.quantidade)
        else if (achado.tipo === 'varios')
          setEscolha({ itens: achado.itens, aoEscolher: (i) => void localizar(i.produto_id, i.grade_id, pedido.quantidade) })
        else {
          const id = Number(pedido.codigo)
          if (!Number.isInteger(id) || id <= 0) {
            toast.error(t('condicional.detalhe.erroLocalizar'))
            focarCampo(true)
            return false
          }
          await localizar(id, null, pedido.quantidade)
        }
        return true
      } catch (e) {
        toast.error(textoDoErro(e, t('condicional.detalhe.erroLocalizar')))
        focarCampo(true)
        return false
      } finally {
        setOcupado(false)
      }
    },
    [localizar, focarCampo],
  )

  return {
    ocupado,
    aoEnter,
    pesquisa,
    fecharPesquisa: () => setPesquisa(null),
    escolherDaPesquisa: (linha: { id: number; gradeamento_id?: number | null }) => {
      const q = pesquisa?.quantidade ?? 1
      setPesquisa(null)
      void localizar(linha.id, linha.gradeamento_id ?? null, q)
    },
    escolha,
    fecharEscolha: () => setEscolha(null),
    pergunta,
    responder(sim: boolean) {
      const p = pergunta
      setPergunta(null)
      if (sim) p?.onConfirm()
      else focarCampo()
    },
    emPreco,
    cancelarPreco() {
      setEmPreco(null)
      focarCampo()
    },
    /** Answers false (the panel stays) when the price is not a number above 0. */
    confirmarPreco(quantidadeTexto: string, precoTexto: string): boolean {
      const peca = emPreco
      if (!peca) return false
      const q = lerNumeroDigitado(quantidadeTexto)
      const preco = lerNumeroDigitado(precoTexto)
      // a piece sent at no price, or at a misread one, would be billed that way later
      if (preco === null || preco <= 0) {
        toast.error(t('condicional.detalhe.precoInvalido'))
        return false
      }
      setEmPreco(null)
      enviarComPreco(peca.produto, q !== null && q > 0 ? q : 1, preco)
      return true
    },
  }
}
