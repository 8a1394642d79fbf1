// Dialogs and alert dialogs. On top of the primitive: the element marked
// `data-foco-inicial` takes the focus on opening, and while an element marked
// `data-camada-acima` is present (a toast-like panel, a picture editor drawn over
// the dialogs) neither Esc nor a click outside closes a dialog, and an Esc goes to the
// dialog that opened last even while the ones beneath have not yet heard of it.

import { X } from 'lucide-react'
import { AlertDialog as Alerta, Dialog as DialogPrimitivo } from 'radix-ui'
import { memo, useLayoutEffect, useRef, type ComponentProps, type HTMLAttributes, type ReactNode } from 'react'
import { variantesBotao } from './basicos'
import { camadaAcimaPresente, marcaFocoInicial } from './foco'
import { juntarClasses } from './juntarClasses'
import { useTraducao } from '../i18n'

type AoAbrir = (e: Event) => void

/** Focuses the marked element of the dialog instead of the first focusable one. */
export function focarMarcado(e: Event): void {
  const conteudo = e.currentTarget as HTMLElement | null
  const marcado = conteudo?.querySelector<HTMLElement>(`[${marcaFocoInicial}]`)
  if (marcado) {
    e.preventDefault()
    marcado.focus()
    if (marcado instanceof HTMLInputElement) marcado.select()
  }
}

function seCamadaAcima(e: Event): void {
  if (camadaAcimaPresente()) e.preventDefault()
}

function encadear<E extends Event>(proprio: (e: E) => void, doChamador?: (e: E) => void) {
  return (e: E) => {
    doChamador?.(e)
    if (!e.defaultPrevented) proprio(e)
  }
}

// The dialogs on screen, in the order they opened. The primitive learns of a new dialog
// only a task after it is on screen and focused; until then the dialog beneath still takes
// Esc and would close itself with the new one inside. The list is kept as each dialog's
// content commits, so the one beneath can tell it is no longer on top and hand the key on.
const naTela: object[] = []
const tentativa = Symbol('reenvio do Esc')
const maximoDeReenvios = 20

function NaTela({ eu }: { eu: object }) {
  useLayoutEffect(() => {
    naTela.push(eu)
    return () => {
      const i = naTela.lastIndexOf(eu)
      if (i >= 0) naTela.splice(i, 1)
    }
  }, [eu])
  return null
}

/** Esc for a dialog the primitive still sees on top: handed on, a task later, to the one above. */
function entregueAoDeCima(eu: object, e: KeyboardEvent): boolean {
  const i = naTela.lastIndexOf(eu)
  if (i < 0 || i === naTela.length - 1) return false
  e.preventDefault()
  const n = ((e as unknown as Record<symbol, number>)[tentativa] ?? 0) + 1
  if (n <= maximoDeReenvios) {
    setTimeout(() => {
      const novo = new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', bubbles: true, cancelable: true, composed: true })
      Object.assign(novo, { [tentativa]: n })
      ;(document.activeElement ?? document.body).dispatchEvent(novo)
    }, 0)
  }
  return true
}

function useEscDoTopo(doChamador?: (e: KeyboardEvent) => void) {
  const eu = useRef({}).current
  const aoEsc = (e: KeyboardEvent) => {
    if (!entregueAoDeCima(eu, e)) encadear(seCamadaAcima, doChamador)(e)
  }
  return { marca: <NaTela eu={eu} />, aoEsc }
}

const classesFundo = 'fixed inset-0 z-50 bg-black/60 data-[state=open]:animate-entrar'
const classesConteudo =
  'fixed left-1/2 top-1/2 z-50 grid w-full max-w-lg -translate-x-1/2 -translate-y-1/2 gap-4 overflow-y-auto ' +
  'max-h-[calc(100vh-2rem)] rounded-lg border bg-background p-6 shadow-lg data-[state=open]:animate-entrar'

export const Dialog = DialogPrimitivo.Root

/**
 * A dialog that stays closed keeps what it last drew: the screen around it renders again
 * without rendering the dialog (its texts, hooks and children), so a busy screen pays only
 * for the dialogs that are open. It renders with the screen's current props as it opens,
 * while open and as it closes; context changes (the language) still reach it.
 */
export const SoQuandoAberto = memo(
  function SoQuandoAberto({ children }: { aberto: boolean; children: ReactNode }) {
    return children
  },
  (antes, depois) => !antes.aberto && !depois.aberto,
)
export const DialogTrigger = DialogPrimitivo.Trigger
export const DialogClose = DialogPrimitivo.Close

export interface DialogContentProps extends ComponentProps<typeof DialogPrimitivo.Content> {
  semFechar?: boolean
}

function BotaoFechar() {
  const { t } = useTraducao()
  return (
    <DialogPrimitivo.Close className="absolute right-4 top-4 rounded-sm opacity-70 hover:opacity-100 focus:outline-none focus:ring-2 focus:ring-ring">
      <X className="size-4" />
      <span className="sr-only">{t('common.close')}</span>
    </DialogPrimitivo.Close>
  )
}

export function DialogContent({ className, children, semFechar = false, onOpenAutoFocus, onEscapeKeyDown, onPointerDownOutside, onInteractOutside, ...props }: DialogContentProps) {
  const esc = useEscDoTopo(onEscapeKeyDown)
  return (
    <DialogPrimitivo.Portal>
      <DialogPrimitivo.Overlay className={classesFundo} />
      <DialogPrimitivo.Content
        className={juntarClasses(classesConteudo, className)}
        onOpenAutoFocus={encadear(focarMarcado as AoAbrir, onOpenAutoFocus)}
        onEscapeKeyDown={esc.aoEsc}
        onPointerDownOutside={encadear(seCamadaAcima, onPointerDownOutside)}
        onInteractOutside={encadear(seCamadaAcima, onInteractOutside)}
        {...props}
      >
        {esc.marca}
        {children}
        {!semFechar && <BotaoFechar />}
      </DialogPrimitivo.Content>
    </DialogPrimitivo.Portal>
  )
}

export function DialogHeader({ className, ...props }: HTMLAttributes<HTMLDivElement>) {
  return <div className={juntarClasses('flex flex-col gap-1.5 text-left', className)} {...props} />
}
export function DialogFooter({ className, ...props }: HTMLAttributes<HTMLDivElement>) {
  return <div className={juntarClasses('flex flex-col-reverse gap-2 sm:flex-row sm:justify-end', className)} {...props} />
}
export function DialogTitle({ className, ...props }: ComponentProps<typeof DialogPrimitivo.Title>) {
  return <DialogPrimitivo.Title className={juntarClasses('text-lg font-semibold leading-none', className)} {...props} />
}
export function DialogDescription({ className, ...props }: ComponentProps<typeof DialogPrimitivo.Description>) {
  return <DialogPrimitivo.Description className={juntarClasses('text-sm text-muted-foreground', className)} {...props} />
}

export const AlertDialog = Alerta.Root
export const AlertDialogTrigger = Alerta.Trigger

export function AlertDialogContent({ className, children, onOpenAutoFocus, onEscapeKeyDown, ...props }: ComponentProps<typeof Alerta.Content>) {
  const esc = useEscDoTopo(onEscapeKeyDown)
  return (
    <Alerta.Portal>
      <Alerta.Overlay className={classesFundo} />
      <Alerta.Content
        className={juntarClasses(classesConteudo, className)}
        onOpenAutoFocus={encadear(focarMarcado as AoAbrir, onOpenAutoFocus)}
        onEscapeKeyDown={esc.aoEsc}
        {...props}
      >
        {esc.marca}
        {children}
      </Alerta.Content>
    </Alerta.Portal>
  )
}
export function AlertDialogHeader({ className, ...props }: HTMLAttributes<HTMLDivElement>) {
  return <div className={juntarClasses('flex flex-col gap-2 text-left', className)} {...props} />
}
export function AlertDialogFooter({ className, ...props }: HTMLAttributes<HTMLDivElement>) {
  return <div className={juntarClasses('flex flex-col-reverse gap-2 sm:flex-row sm:justify-end', className)} {...props} />
}
export function AlertDialogTitle({ className, ...props }: ComponentProps<typeof Alerta.Title>) {
  return <Alerta.Title className={juntarClasses('text-lg font-semibold', className)} {...props} />
}
export function AlertDialogDescription({ className, ...props }: ComponentProps<typeof Alerta.Description>) {
  return <Alerta.Description className={juntarClasses('whitespace-pre-line text-sm text-muted-foreground', className)} {...props} />
}
export function AlertDialogAction({ className, ...props }: ComponentProps<typeof Alerta.Action>) {
  return <Alerta.Action className={juntarClasses(variantesBotao(), className)} {...props} />
}
export function AlertDialogCancel({ className, ...props }: ComponentProps<typeof Alerta.Cancel>) {
  return <Alerta.Cancel className={juntarClasses(variantesBotao({ variant: 'outline' }), className)} {...props} />
}
