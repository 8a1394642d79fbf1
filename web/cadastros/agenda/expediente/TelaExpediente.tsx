// The operator's weekly working hours: any number of periods per weekday, read from and
// saved to the back office. Leaving with unsaved changes asks first.
import { useNavigate } from '@tanstack/react-router'
import { CalendarClock, Clock, Loader2, Plus, Trash2 } from 'lucide-react'
import { useCallback, useEffect, useRef, useState } from 'react'
import { textoDoErro } from '../../../dados/sql'
import { useTraducao } from '../../../shell/i18n'
import { AppScreen, useSaidaDaTela } from '../../../shell/quadro'
import { Button, ConfirmDialog, Kbd, juntarClasses, toast, useTeclaConcluir } from '../../../shell/ui'
import { agendaService, type DiaExpediente } from '../agendaService'
import { AvisoErpOffline } from '../AvisoErpOffline'
import { CampoHora } from '../CampoHora'
import {
  CHAVE_DO_DIA,
  adicionarPeriodo,
  comAlteracoes,
  definirHora,
  diasExibidos,
  difere,
  lerSemana,
  marca,
  marcasDeVazios,
  marcasSemPeriodo,
  removerPeriodo,
  type Campo,
} from './semana'

/** The window event through which a leave request reaches the screen; `detail` is the request. */
export const EVENTO_PEDIDO_DE_SAIDA = 'nav-request'

export function TelaExpediente() {
  const { t } = useTraducao()
  return (
    <AppScreen title={t('expediente.title')} subtitle={t('expediente.subtitulo')} icon={<CalendarClock className="size-5" />}>
      <CorpoDoExpediente />
    </AppScreen>
  )
}

// Inside the frame, so its Esc and back arrow reach the screen's leave question.
function CorpoDoExpediente() {
  const { t } = useTraducao()
  const navegar = useNavigate()
  const [editada, setEditada] = useState<DiaExpediente[]>([])
  const [salva, setSalva] = useState<DiaExpediente[]>([])
  const [marcas, setMarcas] = useState<Set<string>>(new Set())
  const [carregando, setCarregando] = useState(true)
  const [falha, setFalha] = useState<string | null>(null)
  const [salvando, setSalvando] = useState(false)
  const [perguntando, setPerguntando] = useState(false)
  const pedido = useRef<{ detail: unknown } | null>(null)

  useEffect(() => {
    let vivo = true
    agendaService
      .obterExpediente()
      .then((r) => {
        if (!vivo) return
        const semana = lerSemana(r)
        setEditada(semana)
        setSalva(semana)
      })
      .catch((e) => vivo && setFalha(textoDoErro(e, t('expediente.erpIndisponivel'))))
      .finally(() => vivo && setCarregando(false))
    return () => {
      vivo = false
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps -- read once per opening
  }, [])

  const alterado = comAlteracoes(editada, salva)

  useEffect(() => {
    if (!alterado) return
    const antesDeSair = (e: BeforeUnloadEvent) => {
      e.preventDefault()
      e.returnValue = ''
    }
    const aoPedirSaida = (e: Event) => {
      e.preventDefault()
      pedido.current = { detail: (e as CustomEvent).detail ?? null }
      setPerguntando(true)
    }
    window.addEventListener('beforeunload', antesDeSair)
    window.addEventListener(EVENTO_PEDIDO_DE_SAIDA, aoPedirSaida)
    return () => {
      window.removeEventListener('beforeunload', antesDeSair)
      window.removeEventListener(EVENTO_PEDIDO_DE_SAIDA, aoPedirSaida)
    }
  }, [alterado])

  // Esc and the back arrow raise the same leave request while there is something unsaved.
  const pedirSaida = useCallback(() => {
    window.dispatchEvent(new CustomEvent(EVENTO_PEDIDO_DE_SAIDA, { cancelable: true, detail: { origem: 'voltar' } }))
  }, [])
  useSaidaDaTela(alterado ? pedirSaida : undefined)

  async function salvar() {
    if (salvando || carregando || falha) return
    const vazios = marcasDeVazios(editada)
    setMarcas(vazios)
    if (vazios.size) {
      toast.error(t('expediente.preenchaHorarios'))
      return
    }
    setSalvando(true)
    try {
      await agendaService.salvarExpediente(editada)
      setSalva(editada)
      toast.success(t('expediente.salvo'))
    } catch (e) {
      toast.error(textoDoErro(e, t('expediente.erroSalvar')))
    } finally {
      setSalvando(false)
    }
  }
  useTeclaConcluir(() => void salvar())

  function digitar(dia: number, periodo: number, campo: Campo, valor: string) {
    setEditada((s) => definirHora(s, dia, periodo, campo, valor))
    if (valor)
      setMarcas((m) => {
        if (!m.has(marca(dia, periodo, campo))) return m
        const n = new Set(m)
        n.delete(marca(dia, periodo, campo))
        return n
      })
  }

  let conteudo: React.ReactNode
  if (carregando)
    conteudo = (
      <div className="flex h-full items-center justify-center" data-carregando-expediente="">
        <Loader2 className="size-8 animate-spin text-muted-foreground" />
      </div>
    )
  else if (falha !== null) conteudo = <AvisoErpOffline message={falha} />
  else
    conteudo = (
      <div className="flex min-h-full flex-col">
        <div className="mx-auto grid w-full max-w-5xl flex-1 content-start gap-3 p-4 xl:grid-cols-2" data-expediente="">
          {diasExibidos(editada).map((d) => {
            const k = CHAVE_DO_DIA[d.dia_semana]
            return (
              <section key={d.dia_semana} className="rounded-lg border bg-card p-3" data-dia-semana={d.dia_semana}>
                <header className="flex items-center justify-between gap-2">
                  <h2 className="flex items-baseline gap-2 text-sm font-semibold">
                    <span className="hidden sm:inline">{t(`expediente.${k}`)}</span>
                    <span className="sm:hidden">{t(`expediente.${k}Curto`)}</span>
                    {d.periodos.length === 0 && <span className="text-xs font-normal text-destructive">{t('expediente.semExpediente')}</span>}
                  </h2>
                  <Button
                    type="button"
                    variant="ghost"
                    size="icon"
                    title={t('expediente.adicionarPeriodo')}
                    onClick={() => setEditada((s) => adicionarPeriodo(s, d.dia_semana))}
                    data-adicionar-periodo=""
                  >
                    <Plus />
                  </Button>
                </header>
                <div className="grid gap-2">
                  {d.periodos.map((p, i) => {
                    const tom = (campo: Campo, valor: string) =>
                      marcas.has(marca(d.dia_semana, i, campo))
                        ? 'border-destructive bg-destructive/10 text-destructive'
                        : difere(salva, d.dia_semana, i, campo, valor)
                          ? 'border-orange-400 bg-orange-50 text-orange-700 dark:bg-orange-950/40 dark:text-orange-300'
                          : ''
                    return (
                      <div key={i} className="flex items-center gap-2" data-periodo={i}>
                        <Clock className="size-4 shrink-0 text-muted-foreground" aria-hidden />
                        <CampoHora
                          value={p.hora_inicio}
                          onChange={(v) => digitar(d.dia_semana, i, 'inicio', v)}
                          className={tom('inicio', p.hora_inicio)}
                          data-hora="inicio"
                          data-marcado={marcas.has(marca(d.dia_semana, i, 'inicio')) ? '' : undefined}
                          aria-label={`${t(`expediente.${k}`)} ${i + 1} início`}
                        />
                        <span className="text-xs text-muted-foreground">{t('expediente.ate')}</span>
                        <CampoHora
                          value={p.hora_fim}
                          onChange={(v) => digitar(d.dia_semana, i, 'fim', v)}
                          className={tom('fim', p.hora_fim)}
                          data-hora="fim"
                          data-marcado={marcas.has(marca(d.dia_semana, i, 'fim')) ? '' : undefined}
                          aria-label={`${t(`expediente.${k}`)} ${i + 1} fim`}
                        />
                        <Button
                          type="button"
                          variant="ghost"
                          size="icon"
                          title={t('expediente.removerPeriodo')}
                          onClick={() => {
                            setEditada((s) => removerPeriodo(s, d.dia_semana, i))
                            setMarcas((m) => marcasSemPeriodo(m, d.dia_semana, i))
                          }}
                          data-remover-periodo=""
                        >
                          <Trash2 className="text-destructive" />
                        </Button>
                      </div>
                    )
                  })}
                </div>
              </section>
            )
          })}
        </div>
        <div className="sticky bottom-0 border-t bg-background/95 px-4 py-3">
          <div className="mx-auto flex max-w-5xl justify-end">
            <Button type="button" onClick={() => void salvar()} disabled={salvando} data-salvar-expediente="">
              {salvando && <Loader2 className="animate-spin" />}
              {salvando ? t('common.saving') : t('common.save')}
              <Kbd className={juntarClasses('ml-1')}>F6</Kbd>
            </Button>
          </div>
        </div>
      </div>
    )

  return (
    <>
      {conteudo}
      <ConfirmDialog
        aberta={perguntando}
        perigoso
        titulo={t('expediente.naoSalvasTitulo')}
        descricao={t('expediente.naoSalvasDesc')}
        aoResponder={(sim) => {
          setPerguntando(false)
          const havia = pedido.current !== null
          pedido.current = null
          if (sim && havia) void navegar({ to: '/' })
        }}
      />
    </>
  )
}
