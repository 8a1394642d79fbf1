// The first screen of every run and the screen after every logout: it runs the boot
// sequence, then shows what the terminal's status allows — a notice, the installation
// wizard, or the operator's sign-in form.
import { useNavigate } from '@tanstack/react-router'
import { History } from 'lucide-react'
import { useCallback, useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore, type ReactNode } from 'react'
import { diarioSync } from '../dados/diarioSync'
import { pdvStore } from '../dados/pdv'
import { FaixaAcesso, useDownloadAcesso, usePrimeiroSync } from '../dados/sync'
import { AberturaMarca } from '../shell/AberturaMarca'
import { useTraducao } from '../shell/i18n'
import { init, type SituacaoPdv } from '../shell/init'
import { MarcaOrbe, precarregarInicio } from '../shell/quadro'
import { janela } from '../shell/janela'
import { ListaDiarioSync } from '../shell/ListaDiarioSync'
import { Button, Dialog, DialogContent, DialogHeader, DialogTitle, juntarClasses, ScrollArea } from '../shell/ui'
import { versaoApp } from '../shell/versao'
import { AvisoSituacaoPdv } from './AvisoSituacaoPdv'
import { FormLogin } from './FormLogin'
import { AssistenteInstalacao } from './instalacao/AssistenteInstalacao'
import { auth } from './useAuth'

type EstadoBoot = 'loading' | 'ready' | 'error'

export const esperaPainelMs = 700


function PainelBoot({ emAndamento, baseObrigatoria }: { emAndamento: boolean; baseObrigatoria: boolean }) {
  const { t } = useTraducao()
  const eventos = useSyncExternalStore(diarioSync.subscribe, diarioSync.snapshot)
  return (
    <section data-testid="painel-boot" className="flex min-h-0 flex-col gap-3">
      <h2 className="text-base font-semibold">{t('db.title')}</h2>
      <ScrollArea className="max-h-72 rounded-md border bg-muted/30 px-3 py-2">
        <ListaDiarioSync eventos={eventos} emAndamento={emAndamento} rolar />
      </ScrollArea>
      {baseObrigatoria && (
        <p className="text-sm text-muted-foreground" data-testid="base-obrigatoria">
          {t('db.baseObrigatoria')}
        </p>
      )}
    </section>
  )
}

function DialogoDiario({ aberto, aoFechar }: { aberto: boolean; aoFechar: () => void }) {
  const { t } = useTraducao()
  const eventos = useSyncExternalStore(diarioSync.subscribe, diarioSync.snapshot)
  return (
    <Dialog open={aberto} onOpenChange={(a) => !a && aoFechar()}>
      <DialogContent className="max-w-2xl" data-testid="dialogo-diario">
        <DialogHeader>
          <DialogTitle>{t('db.title')}</DialogTitle>
        </DialogHeader>
        <ScrollArea className="max-h-[60vh] pr-2">
          <ListaDiarioSync eventos={eventos} emAndamento={false} />
        </ScrollArea>
      </DialogContent>
    </Dialog>
  )
}

function Rodape({ aoAbrirDiario }: { aoAbrirDiario: () => void }) {
  const { t } = useTraducao()
  const eventos = useSyncExternalStore(diarioSync.subscribe, diarioSync.snapshot)
  const comErro = eventos.some((e) => e.tipo === 'erro')
  return (
    <footer className="flex items-center justify-between gap-3 text-xs text-muted-foreground">
      <span>
        {new Date().getFullYear()} {t('app.company')}
      </span>
      <div className="flex items-center gap-3">
        {eventos.length > 0 && (
          <Button
            variant="ghost"
            size="icon"
            title={t('db.verLog')}
            aria-label={t('db.verLog')}
            data-testid="ver-log"
            className={juntarClasses('size-7', comErro && 'text-destructive')}
            onClick={aoAbrirDiario}
          >
            <History className="size-4" />
          </Button>
        )}
        <span data-testid="versao">{versaoApp}</span>
      </div>
    </footer>
  )
}

function PainelLateral() {
  const { t } = useTraducao()
  return (
    <aside className="relative hidden w-[44%] flex-col justify-end overflow-hidden bg-primary p-10 text-primary-foreground lg:flex">
      <div
        aria-hidden
        className="absolute inset-0 opacity-30"
        style={{
          backgroundImage:
            'radial-gradient(circle at 20% 20%, oklch(70% .15 250 / .8), transparent 45%), radial-gradient(circle at 80% 70%, oklch(65% .17 200 / .7), transparent 40%)',
        }}
      />
      <div className="relative flex flex-col gap-3">
        <h2 className="text-3xl font-bold">{t('login.painelTitulo')}</h2>
        <p className="max-w-md text-base opacity-90">{t('login.painelTexto')}</p>
      </div>
    </aside>
  )
}

export function TelaLogin() {
  const navigate = useNavigate()
  const [boot, setBoot] = useState<EstadoBoot>('loading')
  const [situacao, setSituacao] = useState<SituacaoPdv | null>(null)
  const [painel, setPainel] = useState(true)
  const [diarioAberto, setDiarioAberto] = useState(false)

  useEffect(() => {
    void janela.setLoginMode()
    if (auth.marca() !== null) void navigate({ to: '/', replace: true })
  }, [navigate])

  // Once per mount: at start and after every logout. Started before the first paint, so
  // that its first host calls are answered while the screen is drawn.
  const iniciou = useRef(false)
  useLayoutEffect(() => {
    if (iniciou.current) return
    iniciou.current = true
    let timer: ReturnType<typeof setTimeout> | undefined
    let precarga: ReturnType<typeof setTimeout> | undefined
    init.run().then(
      (r) => {
        setSituacao(r.pdv)
        setBoot('ready')
        // while the operator types (the form painted first), the screen after sign-in is fetched
        precarga = setTimeout(precarregarInicio, 1000)
        timer = setTimeout(() => setPainel(false), esperaPainelMs)
      },
      () => setBoot('error'),
    )
    return () => {
      clearTimeout(timer)
      clearTimeout(precarga)
    }
  }, [])

  const reler = useCallback(async () => {
    setSituacao(await pdvStore.verificarLiberacao())
  }, [])

  const aguardando = boot === 'ready' && situacao?.status === 'P'
  const faixa = useDownloadAcesso(aguardando, reler)

  const status = situacao?.status ?? null
  const primeiro = usePrimeiroSync(boot === 'ready' && status === 'A')
  const primeiraPendente = primeiro.pendente
  const mostrarPainel = boot !== 'ready' || painel || (status === 'A' && primeiraPendente)
  const formHabilitado = boot === 'ready' && !mostrarPainel && status === 'A' && !primeiraPendente

  let conteudo: ReactNode
  if (mostrarPainel) {
    conteudo = <PainelBoot emAndamento={boot === 'loading' || (status === 'A' && primeiraPendente)} baseObrigatoria={status === 'A' && primeiraPendente && boot === 'ready'} />
  } else if (status && status !== 'A') {
    conteudo = (
      <div className="flex flex-col gap-3">
        <AvisoSituacaoPdv status={status} />
        {status === 'P' && <FaixaAcesso estado={faixa} />}
      </div>
    )
  } else if (!status) {
    conteudo = <AssistenteInstalacao aoConcluir={reler} />
  } else {
    conteudo = <FormLogin unidade={situacao?.nomeUnidade ?? null} habilitado={formHabilitado} primeiraPendente={primeiraPendente} />
  }

  return (
    <div className="flex h-screen w-full overflow-hidden bg-background text-foreground">
      <AberturaMarca marca={<MarcaOrbe tom="claro" />} />
      <PainelLateral />
      <main className="flex min-w-0 flex-1 flex-col px-8 py-6">
        <div className="flex justify-center pt-4 text-4xl">
          <MarcaOrbe tom="escuro" />
        </div>
        <div className="flex flex-1 items-center justify-center py-6">
          <div className="w-full max-w-md">{conteudo}</div>
        </div>
        <Rodape aoAbrirDiario={() => setDiarioAberto(true)} />
      </main>
      <DialogoDiario aberto={diarioAberto} aoFechar={() => setDiarioAberto(false)} />
    </div>
  )
}
