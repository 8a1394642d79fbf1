// A gift card: looked up by its code on the back office, one per sale, spending at most
// the smaller of its balance and what is missing.
import { useEffect, useRef, useState } from 'react'
import { textoDoErro } from '../../../dados/sql'
import { useTraducao } from '../../../shell/i18n'
import { lerNumeroDigitado } from '../../../shell/numeros'
import { Button, Input, Kbd, Label } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { comparar, dois, maiorQueZero } from '../centavos'
import type { Pagamento } from '../pagamentos'
import type { ValePresente } from '../../vales/regrasVale'
import { valePresenteService } from '../../vales/valesService'
import { ficaNoCartao, maximoDoValePresente } from './contasDoPainel'
import { Moldura, Recusa } from './moldura'

export interface PropsPainelValePresente {
  restante: string
  pagamentos: readonly Pagamento[]
  aoLancar: (p: Pagamento) => void
  buscar?: (codigo: string) => Promise<ValePresente | null>
}

export type RecusaDoValePresente = 'naoEncontrado' | 'jaLancado' | 'soUm' | 'bloqueado' | 'naoAtivado' | 'semSaldo'

/** Why a card found for `codigo` cannot pay this sale, in the order they are checked. */
export function recusaDoValePresente(cartao: ValePresente | null, codigo: string, pagamentos: readonly Pagamento[]): RecusaDoValePresente | null {
  if (!cartao || String(cartao.codigo ?? '').trim() !== codigo.trim()) return 'naoEncontrado'
  const lancados = pagamentos.filter((p) => p.tipo === 'valePresente')
  if (lancados.some((p) => p.valeId === cartao.id)) return 'jaLancado'
  if (lancados.length > 0) return 'soUm'
  const status = String(cartao.status ?? '').trim().toUpperCase()
  if (status === 'B') return 'bloqueado'
  if (status === 'D') return 'naoAtivado'
  if (!maiorQueZero(cartao.saldo ?? '0')) return 'semSaldo'
  return null
}

export function PainelValePresente({ restante, pagamentos, aoLancar, buscar = valePresenteService.porCodigo }: PropsPainelValePresente) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [codigo, setCodigo] = useState('')
  const [cartao, setCartao] = useState<ValePresente | null>(null)
  const [usar, setUsar] = useState('')
  const [mensagem, setMensagem] = useState<string | null>(null)
  const buscando = useRef(false)
  const campoUsar = useRef<HTMLInputElement>(null)
  const maximo = cartao ? maximoDoValePresente(cartao.saldo ?? '0', restante) : '0.00'

  const pesquisar = async () => {
    const c = codigo.trim()
    if (buscando.current || !c) return
    if (!maiorQueZero(restante)) return setMensagem(t('fechamento.naoFaltaNada'))
    buscando.current = true
    try {
      const achado = await buscar(c)
      const recusa = recusaDoValePresente(achado, c, pagamentos)
      if (recusa) return setMensagem(t(`fechamento.valePresente.${recusa}`))
      setCartao(achado)
      setUsar(maximoDoValePresente(achado!.saldo ?? '0', restante))
    } catch (e) {
      setMensagem(textoDoErro(e, t('fechamento.valePresente.semConexao')) || t('fechamento.valePresente.semConexao'))
    } finally {
      buscando.current = false
    }
  }

  // The amount field exists only once the found card is rendered: focus it from there, not
  // from the look-up, whose frame may come before React has drawn the field.
  useEffect(() => {
    if (!cartao) return
    campoUsar.current?.focus()
    campoUsar.current?.select()
  }, [cartao])

  const valorUsado = (() => {
    const n = lerNumeroDigitado(usar)
    return n === null ? '' : String(n)
  })()

  const registrar = () => {
    if (!cartao) return
    if (valorUsado === '' || !maiorQueZero(valorUsado)) return setMensagem(t('fechamento.valePresente.informeValor'))
    if (comparar(dois(valorUsado), maximo) > 0) return setMensagem(t('fechamento.valePresente.acimaDoMaximo', { maximo: moeda.formatValor(maximo) }))
    aoLancar({ tipo: 'valePresente', valor: dois(valorUsado), valeId: cartao.id, codigo: String(cartao.codigo ?? '').trim() })
  }

  return (
    <Moldura titulo={t('fechamento.forma.valePresente')} testid="painel-vale-presente">
      <div className="grid gap-4">
        <div className="grid gap-1.5">
          <Label htmlFor="presente-codigo">{t('fechamento.valePresente.codigo')}</Label>
          <div className="flex gap-2">
            <Input
              id="presente-codigo"
              autoFocus
              className="uppercase"
              value={codigo}
              onChange={(e) => {
                setCodigo(e.target.value.toUpperCase())
                setCartao(null)
                setMensagem(null)
              }}
              onKeyDown={(e) => {
                if (e.key === 'Enter') {
                  e.preventDefault()
                  void pesquisar()
                }
              }}
            />
            <Button variant="outline" onClick={() => void pesquisar()} disabled={!codigo.trim()}>
              {t('fechamento.buscar')}
            </Button>
          </div>
        </div>
        {cartao ? (
          <div className="grid gap-3 rounded-md border p-3 text-sm" data-testid="cartao-presente">
            <div className="flex justify-between gap-3">
              <span className="font-semibold">{String(cartao.codigo ?? '').trim()}</span>
              <span>{String(cartao.favorecido ?? '')}</span>
            </div>
            <div className="flex justify-between">
              <span className="text-muted-foreground">{t('fechamento.valePresente.saldo')}</span>
              <span className="font-semibold tabular-nums">{moeda.formatCurrency(cartao.saldo)}</span>
            </div>
            <div className="grid gap-1.5">
              <Label htmlFor="presente-valor">{t('fechamento.valePresente.valorAUsar')}</Label>
              <Input
                id="presente-valor"
                ref={campoUsar}
                inputMode="decimal"
                value={usar}
                onChange={(e) => {
                  setUsar(e.target.value.replace(/[^\d.,]/g, ''))
                  setMensagem(null)
                }}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') {
                    e.preventDefault()
                    registrar()
                  }
                }}
              />
              <span className="text-xs text-muted-foreground" data-testid="fica-no-cartao">
                {t('fechamento.valePresente.ficaNoCartao', { valor: moeda.formatCurrency(ficaNoCartao(cartao.saldo ?? '0', valorUsado || '0')) })}
              </span>
            </div>
            <div className="flex justify-end">
              <Button onClick={registrar}>
                {t('fechamento.registrar')}
                <Kbd variant="on-primary">Enter</Kbd>
              </Button>
            </div>
          </div>
        ) : null}
        <Recusa texto={mensagem} />
      </div>
    </Moldura>
  )
}
