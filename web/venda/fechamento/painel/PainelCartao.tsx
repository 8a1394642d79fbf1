// A card payment in steps: modality, value, brand, instalments (credit only) and the
// optional NSU. The choices made so far sit in a row of buttons that jump back to
// their step; Esc steps back one.
import { useEffect, useRef, useState } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Button, Input, Kbd, Label } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { checarTetoDeDesconto } from '../ajustes'
import { dois } from '../centavos'
import { opcoesDoCartao, type OpcaoPrazo } from '../crediario'
import type { Pagamento } from '../pagamentos'
import { ListaDeOpcoes } from './ListaDeOpcoes'
import { Escolhas, EtapaValor, useEtapas } from './etapas'
import { Moldura, Recusa } from './moldura'
import type { Bandeira as BandeiraCartao } from '../fechamentoHelper'

type Etapa = 'modalidade' | 'valor' | 'bandeira' | 'parcelas' | 'nsu'
type Modalidade = 'credito' | 'debito'

export interface PropsPainelCartao {
  bandeiras: readonly BandeiraCartao[]
  parcelasCartao: readonly OpcaoPrazo[]
  sugerido: string
  totalDaCompra: string
  descontoOperadorPct: number
  aoLancar: (p: Pagamento) => void
}

/** The step Esc goes back to; null leaves the panel. */
export function etapaAnteriorDoCartao(etapa: Etapa, modalidade: Modalidade | null): Etapa | null {
  switch (etapa) {
    case 'modalidade':
      return null
    case 'valor':
      return 'modalidade'
    case 'bandeira':
      return 'valor'
    case 'parcelas':
      return 'bandeira'
    case 'nsu':
      return modalidade === 'credito' ? 'parcelas' : 'bandeira'
  }
}

export function PainelCartao({ bandeiras, parcelasCartao, sugerido, totalDaCompra, descontoOperadorPct, aoLancar }: PropsPainelCartao) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [modalidade, setModalidade] = useState<Modalidade | null>(null)
  const [valor, setValor] = useState(sugerido)
  const [bandeiraId, setBandeiraId] = useState<number | null>(null)
  const [parcelas, setParcelas] = useState(1)
  const [tetoDesconto, setTetoDesconto] = useState<number | null>(null)
  const [nsu, setNsu] = useState('')
  const campoValor = useRef<HTMLInputElement>(null)
  const campoNsu = useRef<HTMLInputElement>(null)

  const { etapa, irPara, recusa, setRecusa } = useEtapas<Etapa>('modalidade', (e) => etapaAnteriorDoCartao(e, modalidade))

  useEffect(() => {
    if (etapa === 'valor') requestAnimationFrame(() => campoValor.current?.focus())
    if (etapa === 'nsu') requestAnimationFrame(() => campoNsu.current?.focus())
  }, [etapa])

  const daModalidade = bandeiras.filter((b) => (modalidade === 'credito' ? b.credito : b.debito))
  const bandeira = bandeiras.find((b) => b.id === bandeiraId) ?? null
  const opcoes = opcoesDoCartao(valor || '0', totalDaCompra, parcelasCartao)

  const escolherModalidade = (m: Modalidade) => {
    if (m !== modalidade) setBandeiraId(null)
    setModalidade(m)
    irPara('valor')
  }
  const escolherBandeira = (id: number) => {
    setBandeiraId(id)
    setParcelas(1)
    setTetoDesconto(null)
    irPara(modalidade === 'credito' ? 'parcelas' : 'nsu')
  }
  const escolherParcelas = (n: number) => {
    const o = opcoes.find((x) => x.parcela === n)
    if (!o) return
    const problema = checarTetoDeDesconto(descontoOperadorPct, o.tetoDesconto)
    if (problema === 'semDesconto') return setRecusa(t('fechamento.cartao.semDesconto', { opcao: n }))
    if (problema === 'acimaDoTeto')
      return setRecusa(t('fechamento.cartao.acimaDoTeto', { opcao: n, teto: o.tetoDesconto, desconto: descontoOperadorPct }))
    setParcelas(n)
    setTetoDesconto(o.tetoDesconto)
    irPara('nsu')
  }
  const registrar = () => {
    if (!modalidade || !bandeira || !(Number(valor) > 0)) return
    aoLancar({
      tipo: 'cartao',
      valor: dois(valor),
      modalidade,
      bandeiraId: bandeira.id,
      bandeira: bandeira.descricao,
      parcelas: modalidade === 'credito' ? parcelas : 1,
      nsu: nsu.trim() || null,
      tetoDesconto: modalidade === 'credito' ? tetoDesconto : null,
    })
  }

  const feitas: { etapa: Etapa; rotulo: string }[] = []
  if (modalidade) feitas.push({ etapa: 'modalidade', rotulo: t(`fechamento.cartao.${modalidade}`) })
  if (modalidade && etapa !== 'valor' && etapa !== 'modalidade') feitas.push({ etapa: 'valor', rotulo: moeda.formatCurrency(valor) })
  if (bandeira && (etapa === 'parcelas' || etapa === 'nsu')) feitas.push({ etapa: 'bandeira', rotulo: bandeira.descricao })
  if (modalidade === 'credito' && etapa === 'nsu') feitas.push({ etapa: 'parcelas', rotulo: `${parcelas}x` })

  return (
    <Moldura titulo={t('fechamento.forma.cartao')} testid="painel-cartao">
      <div className="grid gap-4" data-etapa={etapa}>
        <Escolhas feitas={feitas} aoIr={irPara} />
        {etapa === 'modalidade' ? (
          <div className="grid gap-1.5">
            <Label>{t('fechamento.cartao.modalidade')}</Label>
            <ListaDeOpcoes
              rotulo={t('fechamento.cartao.modalidade')}
              opcoes={(['credito', 'debito'] as const).map((m) => ({ id: m, rotulo: t(`fechamento.cartao.${m}`) }))}
              selecionada={modalidade}
              aoEscolher={escolherModalidade}
            />
          </div>
        ) : null}
        {etapa === 'valor' ? (
          <EtapaValor id="cartao-valor" campo={campoValor} valor={valor} aoMudar={setValor} aoSeguir={() => irPara('bandeira')} />
        ) : null}
        {etapa === 'bandeira' ? (
          <div className="grid gap-1.5">
            <Label>{t('fechamento.cartao.bandeira')}</Label>
            {daModalidade.length === 0 ? (
              <p className="text-sm text-destructive">{t('fechamento.cartao.semBandeira')}</p>
            ) : (
              <ListaDeOpcoes rotulo={t('fechamento.cartao.bandeira')} opcoes={daModalidade.map((b) => ({ id: b.id, rotulo: b.descricao }))} selecionada={bandeiraId} aoEscolher={escolherBandeira} />
            )}
          </div>
        ) : null}
        {etapa === 'parcelas' ? (
          <div className="grid gap-1.5">
            <Label>{t('fechamento.cartao.parcelas')}</Label>
            {opcoes.length === 0 ? (
              <p className="text-sm text-destructive">{t('fechamento.cartao.semParcelas')}</p>
            ) : (
              <ListaDeOpcoes
                rotulo={t('fechamento.cartao.parcelas')}
                opcoes={opcoes.map((o) => ({ id: o.parcela, rotulo: `${o.parcela}x`, detalhe: moeda.formatCurrency(o.valorParcela) }))}
                selecionada={parcelas}
                aoEscolher={escolherParcelas}
                testid="parcelas-cartao"
              />
            )}
            <Recusa texto={recusa} />
          </div>
        ) : null}
        {etapa === 'nsu' ? (
          <div className="grid gap-1.5">
            <Label htmlFor="cartao-nsu">{t('fechamento.cartao.nsu')}</Label>
            <Input
              id="cartao-nsu"
              ref={campoNsu}
              value={nsu}
              maxLength={40}
              onChange={(e) => setNsu(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === 'Enter') {
                  e.preventDefault()
                  registrar()
                }
              }}
            />
            <div className="flex justify-end">
              <Button onClick={registrar} disabled={!modalidade || !bandeira || !(Number(valor) > 0)}>
                {t('fechamento.registrar')}
                <Kbd variant="on-primary">Enter</Kbd>
              </Button>
            </div>
          </div>
        ) : null}
      </div>
    </Moldura>
  )
}
