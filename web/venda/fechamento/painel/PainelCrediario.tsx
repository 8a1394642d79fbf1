// An amount on the customer's store credit, in steps: value, term, instalment option,
// due day (fixed-day terms), payment means, boleto account and the instalment grid,
// where the last instalment makes up what the others leave. The choices made sit in a
// row of buttons that jump back; Esc steps back.
import { useEffect, useMemo, useRef, useState } from 'react'
import { formatarData } from '../../../shell/datas'
import { useTraducao } from '../../../shell/i18n'
import { Badge, Button, Kbd, Label, toast } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { checarTetoDeDesconto } from '../ajustes'
import { dois } from '../centavos'
import {
  contaUnica,
  contasDoMeio,
  diaSugerido,
  editarParcela,
  ehMeioBoleto,
  meiosDaFicha,
  opcoesDoCrediario,
  parcelasAtendemMinimo,
  parcelasFecham,
  planoDeParcelas,
  prazoDiaDoCliente,
  prazoNaFicha,
  type OpcaoCrediario,
  type Parcela,
  type PrazoCrediario,
} from '../crediario'
import type { ContaBoletoDaLoja } from '../boletoHelper'
import { ListaDeOpcoes } from './ListaDeOpcoes'
import { CampoValor } from './CampoValor'
import { Escolhas, EtapaValor, useEtapas } from './etapas'
import { Moldura, Recusa } from './moldura'

export type EtapaCrediario = 'valor' | 'condicao' | 'opcao' | 'dia' | 'meio' | 'conta' | 'parcelas'

export interface ExtrasDoCrediario {
  meioPagamentoId: number | null
  boletoConfiguracaoId: number | null
  entradaMinima: string | null
  tetoDesconto: number | null
}

export interface PropsPainelCrediario {
  prazos: readonly PrazoCrediario[]
  sugerido: string
  totalDaCompra: string
  diaDaFicha: number | null
  formasDoCliente: readonly number[] | null
  nParcelasDoCliente: number | null
  descontoOperadorPct: number
  contasBoleto: readonly ContaBoletoDaLoja[]
  aoLancar: (valor: string, prazoId: number, condicao: string, parcelas: Parcela[], extras: ExtrasDoCrediario) => void
}

/** The step Esc goes back to from `etapa`; null leaves the panel. */
export function etapaAnteriorDoCrediario(etapa: EtapaCrediario, c: { diasFixos: boolean; variosMeios: boolean; boleto: boolean }): EtapaCrediario | null {
  const antesDoMeio: EtapaCrediario = c.diasFixos ? 'dia' : 'opcao'
  const antesDaConta: EtapaCrediario = c.variosMeios ? 'meio' : antesDoMeio
  switch (etapa) {
    case 'valor':
      return null
    case 'condicao':
      return 'valor'
    case 'opcao':
      return 'condicao'
    case 'dia':
      return 'opcao'
    case 'meio':
      return antesDoMeio
    case 'conta':
      return antesDaConta
    case 'parcelas':
      return c.boleto ? 'conta' : antesDaConta
  }
}

/** The first problem of an option, in the order the panel checks them. */
export function problemaDaOpcao(o: OpcaoCrediario, descontoOperadorPct: number): 'limite' | 'minimo' | 'semDesconto' | 'acimaDoTeto' | null {
  if (!o.permitida) return 'limite'
  if (!o.atendeParcelaMinima) return 'minimo'
  return checarTetoDeDesconto(descontoOperadorPct, o.tetoDesconto)
}

const rotuloDoMeio = (m: number) => `meios.m${m}`

export function PainelCrediario(p: PropsPainelCrediario) {
  const { prazos, sugerido, totalDaCompra, diaDaFicha, formasDoCliente, nParcelasDoCliente, descontoOperadorPct, contasBoleto, aoLancar } = p
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [valor, setValor] = useState(sugerido)
  const [prazoId, setPrazoId] = useState<number | null>(null)
  const [opcao, setOpcao] = useState<OpcaoCrediario | null>(null)
  const [dia, setDia] = useState<number | null>(null)
  const [meio, setMeio] = useState<number | null>(null)
  const [contaId, setContaId] = useState<number | null>(null)
  const [parcelas, setParcelas] = useState<Parcela[]>([])
  const campoValor = useRef<HTMLInputElement>(null)
  const grade = useRef<HTMLTableSectionElement>(null)
  const digitado = useRef<Record<number, number | null>>({})

  const financiado = dois(valor || '0')
  const prazo = prazos.find((x) => x.id === prazoId) ?? null
  const diasFixos = prazo?.vencimento.tipo === 'dias_fixos'
  const meios = prazo ? (meiosDaFicha(prazo, formasDoCliente).length ? meiosDaFicha(prazo, formasDoCliente) : prazo.meios) : []
  const variosMeios = meios.length > 1
  const boleto = ehMeioBoleto(meio)
  const contas = meio !== null ? contasDoMeio(contasBoleto, meio) : []
  const opcoes = useMemo(() => (prazo ? opcoesDoCrediario(prazo, nParcelasDoCliente, financiado, totalDaCompra) : []), [prazo, nParcelasDoCliente, financiado, totalDaCompra])

  const { etapa, irPara, recusa, setRecusa } = useEtapas<EtapaCrediario>('valor', (e) => etapaAnteriorDoCrediario(e, { diasFixos, variosMeios, boleto }))

  useEffect(() => {
    if (etapa === 'valor') requestAnimationFrame(() => campoValor.current?.focus())
    if (etapa === 'parcelas')
      requestAnimationFrame(() => {
        const campos = grade.current?.querySelectorAll<HTMLInputElement>('input')
        campos?.[campos.length - 1]?.focus()
      })
  }, [etapa])

  // With the means known the plan is built; without a plan the panel stays where it is.
  const montarPlano = (m: number, d: number | null, o: OpcaoCrediario | null = opcao) => {
    if (!prazo || !o) return
    const plano = planoDeParcelas(prazo, o.parcela, financiado, new Date(), d)
    if (!plano) return
    setParcelas(plano)
    if (ehMeioBoleto(m)) {
      setContaId(contaUnica(contasDoMeio(contasBoleto, m)))
      irPara('conta')
    } else {
      setContaId(null)
      irPara('parcelas')
    }
  }
  const depoisDoDia = (d: number | null, o: OpcaoCrediario | null = opcao) => {
    if (meios.length === 1) {
      setMeio(meios[0])
      montarPlano(meios[0], d, o)
    } else irPara('meio')
  }

  const escolherPrazo = (id: number) => {
    const novo = prazos.find((x) => x.id === id)
    if (!novo) return
    setPrazoId(id)
    setOpcao(null)
    setMeio(null)
    setDia(diaSugerido(novo, diaDaFicha))
    irPara('opcao')
  }
  const escolherOpcao = (n: number) => {
    const o = opcoes.find((x) => x.parcela === n)
    if (!o) return
    const problema = problemaDaOpcao(o, descontoOperadorPct)
    if (problema === 'limite') return setRecusa(t('fechamento.crediario.acimaDoLimite', { opcao: n, n: nParcelasDoCliente }))
    if (problema === 'minimo') return setRecusa(t('fechamento.crediario.abaixoDoMinimo', { opcao: n, valor: moeda.formatCurrency(o.valorParcela), minimo: moeda.formatCurrency(o.parcelaMinima) }))
    if (problema === 'semDesconto') return setRecusa(t('fechamento.cartao.semDesconto', { opcao: n }))
    if (problema === 'acimaDoTeto') return setRecusa(t('fechamento.cartao.acimaDoTeto', { opcao: n, teto: o.tetoDesconto, desconto: descontoOperadorPct }))
    setOpcao(o)
    if (diasFixos) irPara('dia')
    else depoisDoDia(null, o)
  }

  const editar = (i: number, novo: number | null) => {
    const r = editarParcela(parcelas, i, { valor: novo === null ? '0' : String(novo) }, financiado)
    if (!r) {
      toast.warning(t('fechamento.crediario.parcelaAcima'))
      setParcelas((a) => [...a])
      return
    }
    setParcelas(r)
  }

  const minimo = opcao?.parcelaMinima ?? null
  const fecham = parcelasFecham(parcelas, financiado)
  const atendem = parcelasAtendemMinimo(parcelas, minimo)
  const pode = !!prazo && !!opcao && Number(financiado) > 0 && parcelas.length > 0 && fecham && atendem && (!boleto || contaId !== null)
  const registrar = () => {
    if (!pode) return
    aoLancar(financiado, prazo.id, prazo.descricao, parcelas, {
      meioPagamentoId: meio,
      boletoConfiguracaoId: boleto ? contaId : null,
      entradaMinima: opcao.entradaMinima,
      tetoDesconto: opcao.tetoDesconto,
    })
  }

  const registrarRef = useRef(registrar)
  registrarRef.current = registrar

  const feitas: { etapa: EtapaCrediario; rotulo: string }[] = []
  const ordem: EtapaCrediario[] = ['valor', 'condicao', 'opcao', 'dia', 'meio', 'conta', 'parcelas']
  const passou = (e: EtapaCrediario) => ordem.indexOf(etapa) > ordem.indexOf(e)
  if (passou('valor')) feitas.push({ etapa: 'valor', rotulo: moeda.formatCurrency(financiado) })
  if (passou('condicao') && prazo) feitas.push({ etapa: 'condicao', rotulo: prazo.descricao })
  if (passou('opcao') && opcao) feitas.push({ etapa: 'opcao', rotulo: `${opcao.parcela}x` })
  if (passou('dia') && diasFixos && dia !== null) feitas.push({ etapa: 'dia', rotulo: t('fechamento.crediario.diaCurto', { dia }) })
  if (passou('meio') && variosMeios && meio !== null) feitas.push({ etapa: 'meio', rotulo: t(`fechamento.crediario.${rotuloDoMeio(meio)}`) })
  if (passou('conta') && boleto && contaId !== null) feitas.push({ etapa: 'conta', rotulo: contasBoleto.find((c) => c.id === contaId)?.nomeCorrentista ?? '' })

  return (
    <Moldura titulo={t('fechamento.forma.crediario')} testid="painel-crediario">
      <div className="grid gap-4" data-etapa={etapa}>
        <Escolhas feitas={feitas} aoIr={irPara} />

        {etapa === 'valor' ? (
          <EtapaValor id="crediario-valor" campo={campoValor} valor={valor} aoMudar={setValor} aoSeguir={() => irPara('condicao')} />
        ) : null}

        {etapa === 'condicao' ? (
          <div className="grid gap-1.5">
            <Label>{t('fechamento.crediario.condicao')}</Label>
            {prazos.length === 0 ? (
              <p className="text-sm text-destructive">{t('fechamento.crediario.semCondicao')}</p>
            ) : (
              <ListaDeOpcoes
                rotulo={t('fechamento.crediario.condicao')}
                testid="lista-condicoes"
                selecionada={prazoId}
                aoEscolher={escolherPrazo}
                opcoes={prazos.map((x) => {
                  const naFicha = prazoNaFicha(x, formasDoCliente)
                  return {
                    id: x.id,
                    rotulo: (x.id === prazoDiaDoCliente ? '★ ' : '') + x.descricao,
                    detalhe: (
                      <span className="flex flex-wrap justify-end gap-1">
                        {x.id === prazoDiaDoCliente ? <Badge variant="secondary">{t('fechamento.crediario.diaDoCliente')}</Badge> : null}
                        {naFicha === true ? <Badge variant="outline">{t('fechamento.crediario.naFicha')}</Badge> : null}
                        {naFicha === false ? <Badge variant="destructive">{t('fechamento.crediario.foraDaFicha')}</Badge> : null}
                      </span>
                    ),
                  }
                })}
              />
            )}
          </div>
        ) : null}

        {etapa === 'opcao' ? (
          <div className="grid gap-1.5">
            <Label>{t('fechamento.crediario.opcao')}</Label>
            {opcoes.some((o) => !o.permitida) ? <p className="text-sm text-warning">{t('fechamento.crediario.limiteDoCliente', { n: nParcelasDoCliente })}</p> : null}
            {opcoes.length === 0 ? (
              <p className="text-sm text-destructive">{t('fechamento.crediario.semOpcoes')}</p>
            ) : (
              <ListaDeOpcoes
                rotulo={t('fechamento.crediario.opcao')}
                testid="lista-opcoes-crediario"
                selecionada={opcao?.parcela ?? null}
                aoEscolher={escolherOpcao}
                opcoes={opcoes.map((o) => {
                  const problema = problemaDaOpcao(o, descontoOperadorPct)
                  return {
                    id: o.parcela,
                    rotulo: t('fechamento.crediario.vezes', { n: o.parcela, valor: moeda.formatCurrency(o.valorParcela) }),
                    detalhe: (
                      <span className="flex flex-wrap justify-end gap-1">
                        {o.entradaMinima !== null && Number(o.entradaMinima) > 0 ? <span>{t('fechamento.crediario.entradaMin', { valor: moeda.formatCurrency(o.entradaMinima) })}</span> : null}
                        {problema ? <Badge variant="destructive">{t(`fechamento.crediario.tag.${problema === 'semDesconto' ? 'acimaDoTeto' : problema}`)}</Badge> : null}
                      </span>
                    ),
                  }
                })}
              />
            )}
            <Recusa texto={recusa} />
          </div>
        ) : null}

        {etapa === 'dia' && prazo?.vencimento.tipo === 'dias_fixos' ? (
          <div className="grid gap-1.5">
            <Label>{t('fechamento.crediario.diaVencimento')}</Label>
            <p className="text-sm text-muted-foreground" data-testid="dica-dia">
              {diaDaFicha !== null ? t('fechamento.crediario.diaNaFicha', { dia: diaDaFicha }) : t('fechamento.crediario.semDiaNaFicha')}
            </p>
            <ListaDeOpcoes
              rotulo={t('fechamento.crediario.diaVencimento')}
              testid="lista-dias"
              selecionada={dia}
              aoEscolher={(d) => {
                setDia(d)
                depoisDoDia(d)
              }}
              opcoes={prazo.vencimento.dias.map((d) => ({ id: d, rotulo: t('fechamento.crediario.todoDia', { dia: d }) }))}
            />
          </div>
        ) : null}

        {etapa === 'meio' ? (
          <div className="grid gap-1.5">
            <Label>{t('fechamento.crediario.meio')}</Label>
            <ListaDeOpcoes
              rotulo={t('fechamento.crediario.meio')}
              testid="lista-meios"
              selecionada={meio}
              aoEscolher={(m) => {
                setMeio(m)
                montarPlano(m, dia)
              }}
              opcoes={meios.map((m) => ({ id: m, rotulo: t(`fechamento.crediario.${rotuloDoMeio(m)}`) }))}
            />
          </div>
        ) : null}

        {etapa === 'conta' ? (
          <div className="grid gap-1.5">
            <Label>{meio === 18 ? t('fechamento.crediario.contaDigital') : t('fechamento.crediario.conta')}</Label>
            {contas.length === 0 ? (
              <p className="text-sm text-destructive">{meio === 18 ? t('fechamento.crediario.semContaDigital') : t('fechamento.crediario.semConta')}</p>
            ) : (
              <ListaDeOpcoes
                rotulo={t('fechamento.crediario.conta')}
                testid="lista-contas"
                selecionada={contaId}
                aoEscolher={(id) => {
                  setContaId(id)
                  irPara('parcelas')
                }}
                opcoes={contas.map((c) => ({ id: c.id, rotulo: c.nomeCorrentista }))}
              />
            )}
          </div>
        ) : null}

        {etapa === 'parcelas' ? (
          <div className="grid gap-2">
            <Label>{t('fechamento.crediario.parcelas')}</Label>
            <table className="w-full text-sm" data-testid="grade-parcelas">
              <thead className="text-left text-xs text-muted-foreground">
                <tr>
                  <th className="py-1 font-medium">{t('fechamento.crediario.parcela')}</th>
                  <th className="py-1 font-medium">{t('fechamento.crediario.vencimento')}</th>
                  <th className="py-1 text-right font-medium">{t('fechamento.valor')}</th>
                </tr>
              </thead>
              <tbody ref={grade}>
                {parcelas.map((x, i) => (
                  <tr key={x.parcela} className="border-t">
                    <td className="py-1 tabular-nums">{String(x.parcela).padStart(3, '0')}</td>
                    <td className="py-1 tabular-nums">{formatarData(x.vencimento)}</td>
                    <td className="w-44 py-1">
                      <CampoValor
                        aria-label={`${t('fechamento.crediario.parcela')} ${x.parcela}`}
                        value={x.valor}
                        onChange={(n) => {
                          digitado.current[i] = n
                        }}
                        onFocus={() => {
                          delete digitado.current[i]
                        }}
                        onBlur={() => {
                          const n = digitado.current[i]
                          delete digitado.current[i]
                          if (n !== undefined && dois(String(n ?? 0)) !== dois(x.valor)) editar(i, n)
                        }}
                        onKeyDown={(e) => {
                          if (e.key !== 'Enter') return
                          e.preventDefault()
                          const campos = Array.from(grade.current?.querySelectorAll<HTMLInputElement>('input') ?? [])
                          if (i === parcelas.length - 1) {
                            e.currentTarget.blur()
                            requestAnimationFrame(() => registrarRef.current())
                          } else campos[i + 1]?.focus()
                        }}
                      />
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
            {opcao?.entradaMinima !== null && opcao?.entradaMinima !== undefined && Number(opcao.entradaMinima) > 0 ? (
              <p className="text-sm text-warning">{t('fechamento.crediario.avisoEntrada', { valor: moeda.formatCurrency(opcao.entradaMinima) })}</p>
            ) : null}
            {!atendem ? <p className="text-sm text-destructive">{t('fechamento.crediario.minimoDaParcela', { minimo: moeda.formatCurrency(minimo) })}</p> : null}
            {diasFixos && dia !== null ? <p className="text-sm text-muted-foreground">{t('fechamento.crediario.vencemTodoDia', { dia })}</p> : null}
            <p className={fecham ? 'text-sm text-muted-foreground' : 'text-sm text-destructive'} data-testid="soma-parcelas">
              {fecham ? t('fechamento.crediario.fecham', { total: moeda.formatCurrency(financiado) }) : t('fechamento.crediario.naoFecham', { total: moeda.formatCurrency(financiado) })}
            </p>
            <div className="flex justify-end">
              <Button onClick={registrar} disabled={!pode}>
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
