// How the paper of a closed DAV or quote comes out: the thermal receipt or the A4
// document, for A4 whether to preview first, on which printer and with a second copy.

import { Eye, FileText, Printer } from 'lucide-react'
import { RadioGroup } from 'radix-ui'
import { useRef, type KeyboardEvent } from 'react'
import { useTraducao } from '../../shell/i18n'
import { Button, Kbd, Label } from '../../shell/ui/basicos'
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../shell/ui/Dialog'
import { Checkbox, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, Switch } from '../../shell/ui/primitivos'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import type { ModoFolhaDav } from './davA4'

export type FormatoDav = 'cupom' | 'a4'

export interface DialogoImpressaoDavProps {
  aberto: boolean
  formato: FormatoDav
  aoMudarFormato: (f: FormatoDav) => void
  filas: string[]
  impressora: string
  aoMudarImpressora: (v: string) => void
  segundaVia: boolean
  aoMudarSegundaVia: (v: boolean) => void
  visualizar: boolean
  aoMudarVisualizar: (v: boolean) => void
  modo: ModoFolhaDav | null
  ocupado: boolean
  podeConfirmar: boolean
  aoConfirmar: () => void
  aoFechar: () => void
}

function deEntrada(alvo: EventTarget | null): boolean {
  const el = alvo as HTMLElement | null
  if (!el) return false
  return el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement || el instanceof HTMLSelectElement || el.isContentEditable
}

function deCamadaPropria(e: KeyboardEvent<HTMLElement>): boolean {
  const alvo = e.target as HTMLElement
  if (!e.currentTarget.contains(alvo)) return true
  return alvo.closest?.('[role="listbox"], [data-radix-popper-content-wrapper]') != null || alvo.getAttribute('aria-expanded') === 'true'
}

export function DialogoImpressaoDav(p: DialogoImpressaoDavProps) {
  const { t } = useTraducao()
  // Taken before the option buttons see them: a radio button swallows Enter and moves on
  // arrows by itself. The printer list opens in a portal whose keys still bubble through
  // here: those belong to the list (Enter picks a printer, arrows move in it), never to
  // the dialog, or Enter on another printer would print on the old one.
  // The focus goes with the choice a key makes: it would otherwise stay on the other
  // option, or be lost with an A4 control that the thermal choice takes away.
  const itens = useRef<Partial<Record<FormatoDav, HTMLButtonElement | null>>>({})
  const escolher = (f: FormatoDav) => {
    p.aoMudarFormato(f)
    itens.current[f]?.focus()
  }
  const aoTeclar = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.defaultPrevented || e.ctrlKey || e.altKey || e.metaKey || deEntrada(e.target) || deCamadaPropria(e)) return
    if (e.key === '1' || e.key === 'ArrowLeft') escolher('cupom')
    else if (e.key === '2' || e.key === 'ArrowRight') escolher('a4')
    else if (e.key === 'Enter') {
      if (p.podeConfirmar) p.aoConfirmar()
    } else return
    e.preventDefault()
    e.stopPropagation()
  }
  const opcoes: { valor: FormatoDav; tecla: string; Icone: typeof Printer }[] = [
    { valor: 'cupom', tecla: '1', Icone: Printer },
    { valor: 'a4', tecla: '2', Icone: FileText },
  ]
  const previa = p.formato === 'a4' && p.visualizar
  return (
    <Dialog open={p.aberto} onOpenChange={(aberto) => (aberto ? undefined : p.aoFechar())}>
      <DialogContent onKeyDownCapture={aoTeclar} data-dialogo="impressao-dav" className="max-w-md">
        <DialogHeader>
          <DialogTitle>{t('davImpressao.titulo')}</DialogTitle>
          <DialogDescription>{t('davImpressao.descricao')}</DialogDescription>
        </DialogHeader>
        <RadioGroup.Root
          className="grid grid-cols-2 gap-3"
          value={p.formato}
          onValueChange={(v) => p.aoMudarFormato(v as FormatoDav)}
          orientation="horizontal"
        >
          {opcoes.map(({ valor, tecla, Icone }) => (
            <RadioGroup.Item
              key={valor}
              ref={(el) => {
                itens.current[valor] = el
              }}
              value={valor}
              data-formato-dav={valor}
              {...(p.formato === valor ? { 'data-foco-inicial': '' } : {})}
              className={juntarClasses(
                'flex flex-col items-center gap-2 rounded-lg border-2 p-4 text-sm font-medium outline-none transition-colors focus-visible:ring-2 focus-visible:ring-ring',
                p.formato === valor ? 'border-primary bg-primary/5' : 'border-input hover:bg-accent',
              )}
            >
              <Icone className="size-6" />
              <span>{t(`davImpressao.formato.${valor}`)}</span>
              <Kbd>{tecla}</Kbd>
            </RadioGroup.Item>
          ))}
        </RadioGroup.Root>
        {p.formato === 'a4' ? (
          <div className="flex flex-col gap-3">
            <div className="flex items-center justify-between gap-3">
              <Label htmlFor="dav-visualizar">{t('davImpressao.visualizarAntes')}</Label>
              <Switch id="dav-visualizar" data-campo="visualizarAntes" checked={p.visualizar} onCheckedChange={p.aoMudarVisualizar} />
            </div>
            {!p.visualizar ? (
              <div className="flex flex-col gap-1.5">
                <Label htmlFor="dav-impressora">{t('davImpressao.impressoraA4')}</Label>
                <Select value={p.filas.includes(p.impressora) ? p.impressora : ''} onValueChange={p.aoMudarImpressora}>
                  <SelectTrigger id="dav-impressora" data-campo="impressoraA4">
                    <SelectValue placeholder={p.impressora.trim() !== '' ? p.impressora : t('davImpressao.escolhaImpressora')} />
                  </SelectTrigger>
                  <SelectContent>
                    {p.filas.map((f) => (
                      <SelectItem key={f} value={f}>
                        {f}
                      </SelectItem>
                    ))}
                  </SelectContent>
                </Select>
              </div>
            ) : null}
            <p className="text-xs text-muted-foreground" data-modo-folha={p.modo ?? 'montando'}>
              {p.modo === null ? t('davImpressao.montando') : p.modo === 'duasNaFolha' ? t('davImpressao.duasNaFolha') : t('davImpressao.umaPorFolha')}
            </p>
            {p.modo === 'umaPorFolha' ? (
              <div className="flex items-center gap-2">
                <Checkbox id="dav-segunda" data-campo="segundaVia" checked={p.segundaVia} onCheckedChange={(v) => p.aoMudarSegundaVia(v === true)} />
                <Label htmlFor="dav-segunda">{t('davImpressao.segundaVia')}</Label>
              </div>
            ) : null}
          </div>
        ) : null}
        <DialogFooter>
          <Button variant="outline" data-acao="naoImprimir" onClick={p.aoFechar}>
            {t('davImpressao.naoImprimir')}
            <Kbd>Esc</Kbd>
          </Button>
          <Button data-acao="confirmarDav" disabled={!p.podeConfirmar} onClick={p.aoConfirmar}>
            {previa ? <Eye /> : <Printer />}
            {previa ? t('davImpressao.visualizar') : t('davImpressao.imprimir')}
            <Kbd variant="on-primary">Enter</Kbd>
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
