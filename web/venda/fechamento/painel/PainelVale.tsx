// A credit voucher used whole: one of the customer's available vouchers, or one looked up
// by its code. What it exceeds becomes change, which only a new voucher can give back.
import { useRef, useState } from 'react'
import { textoDoErro } from '../../../dados/sql'
import { formatarData } from '../../../shell/datas'
import { t, useTraducao } from '../../../shell/i18n'
import { Button, Input, Kbd, Label } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { comparar, dois, maiorQueZero } from '../centavos'
import type { Pagamento } from '../pagamentos'
import { motivoRecusaVale, mensagensDoVale, numeroDoVale, ValeNaoEncontrado, type ValeCredito } from '../../vales/regrasVale'
import { valeCreditoService } from '../../vales/valesService'
import { DialogoValeCredito } from '../../vales/DialogoValeCredito'
import { subtrairDecimais } from '../../../shell/decimais'
import { ListaDeOpcoes } from './ListaDeOpcoes'
import { Moldura, Recusa } from './moldura'
import type { ValeDoCliente } from './valesDoFechamento'

export interface PropsPainelVale {
  restante: string
  clienteId: number | null
  valesDoCliente: readonly ValeDoCliente[]
  pagamentos: readonly Pagamento[]
  aoLancar: (p: Pagamento) => void
  /** Finds a voucher by its code; the back office by default. */
  buscar?: (codigo: string) => Promise<ValeCredito | null>
}

const lancados = (pagamentos: readonly Pagamento[]) => pagamentos.filter((p): p is Extract<Pagamento, { tipo: 'vale' }> => p.tipo === 'vale')

/** Why a voucher found by code cannot pay this sale, or null. */
export function recusaDoValeBuscado(vale: ValeCredito | null, clienteId: number | null, pagamentos: readonly Pagamento[]): string | null {
  if (!vale || vale.id === null || vale.id === undefined) return t('fechamento.vale.naoEncontrado')
  const motivo = motivoRecusaVale(vale, clienteId, lancados(pagamentos))
  return motivo ? mensagensDoVale[motivo] : null
}

export function PainelVale({ restante, clienteId, valesDoCliente, pagamentos, aoLancar, buscar = valeCreditoService.porCodigo }: PropsPainelVale) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const usados = new Set(lancados(pagamentos).map((p) => p.valeId))
  const lista = valesDoCliente.filter((v) => !usados.has(v.id))
  const [selecionado, setSelecionado] = useState<ValeDoCliente | null>(null)
  const [codigo, setCodigo] = useState('')
  const [mensagem, setMensagem] = useState<string | null>(null)
  const buscando = useRef(false)
  const [ocupado, setOcupado] = useState(false)
  const [detalhe, setDetalhe] = useState<number | null>(null)

  const pesquisar = async () => {
    const c = codigo.trim()
    if (buscando.current || !c) return
    buscando.current = true
    setOcupado(true)
    try {
      const vale = await buscar(c).catch((e: unknown) => {
        if (e instanceof ValeNaoEncontrado) return null
        throw e
      })
      const recusa = recusaDoValeBuscado(vale, clienteId, pagamentos)
      if (recusa) setMensagem(recusa)
      else setSelecionado(vale as ValeDoCliente)
    } catch (e) {
      setMensagem(textoDoErro(e, t('fechamento.vale.semConexao')) || t('fechamento.vale.semConexao'))
    } finally {
      buscando.current = false
      setOcupado(false)
    }
  }

  const registrar = () => {
    if (!selecionado) return
    if (!maiorQueZero(restante)) return setMensagem(t('fechamento.naoFaltaNada'))
    aoLancar({ tipo: 'vale', valor: dois(selecionado.valor ?? '0'), valeId: selecionado.id, codigo: numeroDoVale(selecionado).trim() })
  }

  const sobra = selecionado ? subtrairDecimais(dois(selecionado.valor ?? '0'), restante) : '0'
  const excede = selecionado !== null && maiorQueZero(restante) && comparar(sobra, '0') > 0

  return (
    <Moldura titulo={t('fechamento.forma.vale')} testid="painel-vale">
      <div className="grid gap-4">
        {/* without a list the code stays, so a wrong voucher is corrected where it was typed */}
        {lista.length === 0 ? (
          <div className="grid gap-1.5">
            <Label htmlFor="vale-codigo">{t('fechamento.vale.codigo')}</Label>
            <div className="flex gap-2">
              <Input
                id="vale-codigo"
                autoFocus
                className="uppercase"
                value={codigo}
                onChange={(e) => {
                  setCodigo(e.target.value.toUpperCase())
                  setSelecionado(null)
                  setMensagem(null)
                }}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') {
                    e.preventDefault()
                    void pesquisar()
                  }
                }}
              />
              <Button variant="outline" onClick={() => void pesquisar()} disabled={ocupado || !codigo.trim()}>
                {t('fechamento.buscar')}
              </Button>
            </div>
          </div>
        ) : null}
        {selecionado ? (
          <div className="grid gap-2 rounded-md border p-3 text-sm" data-testid="vale-escolhido">
            <div className="flex justify-between gap-3">
              <span className="font-semibold">{numeroDoVale(selecionado)}</span>
              <span className="font-semibold tabular-nums">{moeda.formatCurrency(selecionado.valor)}</span>
            </div>
            <div className="text-muted-foreground">{formatarData(selecionado.dataemissao ?? null)}</div>
            {selecionado.n_pessoa ? (
              <div>
                {t('fechamento.vale.emitidoPara')}: {selecionado.n_pessoa}
                {selecionado.n_unidade ? ` · ${selecionado.n_unidade}` : ''}
              </div>
            ) : null}
            {excede ? (
              <p className="text-warning" data-testid="aviso-sobra">
                {t('fechamento.vale.sobra', { falta: moeda.formatCurrency(restante), sobra: moeda.formatCurrency(sobra) })}
              </p>
            ) : null}
            <div className="flex justify-end gap-2">
              {lista.length > 0 ? (
                <Button variant="outline" onClick={() => setSelecionado(null)}>
                  {t('fechamento.vale.outro')}
                </Button>
              ) : null}
              <Button autoFocus onClick={registrar}>
                {t('fechamento.registrar')}
                <Kbd variant="on-primary">Enter</Kbd>
              </Button>
            </div>
          </div>
        ) : lista.length > 0 ? (
          <div className="grid gap-1.5">
            <Label>{t('fechamento.vale.disponiveis')}</Label>
            <ListaDeOpcoes
              rotulo={t('fechamento.vale.disponiveis')}
              testid="lista-vales"
              selecionada={null}
              aoEscolher={(id) => {
                setMensagem(null)
                setSelecionado(lista.find((v) => v.id === id) ?? null)
              }}
              opcoes={lista.map((v) => ({
                id: v.id,
                rotulo: v.codigooff?.trim() || `#${v.id}`,
                detalhe: `${formatarData(v.dataemissao ?? null)} · ${moeda.formatCurrency(v.valor)}`,
                acao: (
                  <Button variant="outline" size="sm" className="h-auto" tabIndex={-1} onClick={() => setDetalhe(v.id)}>
                    {t('fechamento.visualizar')}
                  </Button>
                ),
              }))}
            />
          </div>
        ) : null}
        <Recusa texto={mensagem} />
      </div>
      <DialogoValeCredito valeId={detalhe} aoFechar={() => setDetalhe(null)} />
    </Moldura>
  )
}
