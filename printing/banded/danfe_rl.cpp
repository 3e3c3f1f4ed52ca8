#include "printing/banded/danfe_rl.h"

#include <vector>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/inut.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "printing/banded/da_evento_rl.h"
#include "printing/banded/da_inut_rl.h"
#include "printing/banded/danfe_rl_form.h"

namespace printing {

namespace {

TFormularioDANFe EscolherFormularioDANFE(const TRUViNFeDANFeRL& d) {
  if (d.TipoDANFE() == dfe::tiPaisagem) return fdPaisagem;
  if (d.TipoDANFE() == dfe::tiSimplificado) return fdSimplificado;
  if (d.Etiqueta) return fdEtiqueta;
  return fdRetrato;
}

int NotasCarregadas(const TRUViNFeDANFeRL& d) {
  return d.RUViNFe() == nullptr ? 0 : d.RUViNFe()->NotasFiscais().Count();
}

const nfe::TNFe& NotaCarregada(const TRUViNFeDANFeRL& d, int i) {
  return d.RUViNFe()->NotasFiscais().Items(i).NFe();
}

// The first loaded note whose key is the event's.
const nfe::TNFe* NotaDoEvento(const TRUViNFeDANFeRL& d, const nfe::TInfEventoCollectionItem& e) {
  const std::string chave = dfe::ChaveSemPrefixo(e.InfEvento.chNFe);
  for (int i = 0; i < NotasCarregadas(d); ++i)
    if (dfe::ChaveSemPrefixo(NotaCarregada(d, i).infNFe.ID) == chave) return &NotaCarregada(d, i);
  return nullptr;
}

// The component's event list; none without a linked component.
const nfe::TInfEventoCollection* Eventos(const TRUViNFeDANFeRL& d) {
  return d.RUViNFe() == nullptr ? nullptr : &d.RUViNFe()->EventoNFe().Evento();
}

nfe::TRUViNFe& ComponenteRl(const TRUViNFeDANFeRL& d) {
  if (d.RUViNFe() == nullptr) throw nfe::ERUViNFeException("Componente RUViNFe não atribuído");
  return *d.RUViNFe();
}

// FIndexImpressaoIndividual back to 0 however the loop ends.
struct TIndiceIndividual {
  explicit TIndiceIndividual(TRUViNFeDANFeRL& d) : d_(d) {}
  ~TIndiceIndividual() { d_.FIndexImpressaoIndividual = 0; }
  TRUViNFeDANFeRL& d_;
};

}  // namespace

void TRUViNFeDANFeRL::SetExibeEAN(bool valor) {
  exibeEAN_ = TipoDANFE() == dfe::tiRetrato ? false : valor;
}

void TRUViNFeDANFeRL::SetTipoDANFE(dfe::TRUViTipoImpressao valor) {
  TRUViNFeDANFEClass::SetTipoDANFE(valor);
  if (TipoDANFE() == dfe::tiRetrato) exibeEAN_ = false;
}

std::string TRUViNFeDANFeRL::NomeArquivoPDF(const std::string& identificador,
                                            const std::string& sufixo) {
  std::string nome = rtl::Trim(NomeDocumento());
  if (nome.empty()) nome = dfe::ChaveSemPrefixo(identificador) + sufixo;
  if (!rtl::ExtractFilePath(nome).empty()) return nome;
  return PathPDF() + nome;
}

void TRUViNFeDANFeRL::ImprimirDANFE(const nfe::TNFe* ANFe) {
  std::vector<const nfe::TNFe*> notas;
  if (ANFe != nullptr)
    notas.push_back(ANFe);
  else
    for (int i = 0; i < NotasCarregadas(*this); ++i) notas.push_back(&NotaCarregada(*this, i));
  TfrlDANFeRL::Imprimir(EscolherFormularioDANFE(*this), *this, notas);
}

void TRUViNFeDANFeRL::ImprimirDANFECancelado(const nfe::TNFe* ANFe) {
  TRUViNFeDANFEClass::ImprimirDANFECancelado(ANFe);
}

void TRUViNFeDANFeRL::ImprimirDANFEPDF(const nfe::TNFe* ANFe) {
  SetArquivoPDF("");
  const TFormularioDANFe classe = EscolherFormularioDANFE(*this);
  if (ANFe != nullptr) {
    const std::string arquivo = NomeArquivoPDF(ANFe->infNFe.ID, "-nfe.pdf");
    TfrlDANFeRL::SalvarPDF(classe, *this, *ANFe, arquivo);
    SetArquivoPDF(arquivo);
    return;
  }
  TIndiceIndividual indice(*this);
  std::string nomes;
  for (int i = 0; i < NotasCarregadas(*this); ++i) {
    FIndexImpressaoIndividual = i;
    const nfe::TNFe& n = NotaCarregada(*this, i);
    const std::string arquivo = NomeArquivoPDF(n.infNFe.ID, "-nfe.pdf");
    TfrlDANFeRL::SalvarPDF(classe, *this, n, arquivo);
    if (!nomes.empty()) nomes += "\r\n";
    nomes += arquivo;
    SetArquivoPDF(nomes);
  }
}

void TRUViNFeDANFeRL::ImprimirDANFEPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) {
  const TFormularioDANFe classe = EscolherFormularioDANFE(*this);
  std::vector<const nfe::TNFe*> notas;
  if (ANFe != nullptr)
    notas.push_back(ANFe);
  else
    for (int i = 0; i < NotasCarregadas(*this); ++i) notas.push_back(&NotaCarregada(*this, i));
  for (const nfe::TNFe* n : notas) {
    AStream.SetSize(0);
    AStream.SetPosition(0);
    TfrlDANFeRL::SalvarPDF(classe, *this, *n, AStream);
  }
}

void TRUViNFeDANFeRL::ImprimirEVENTO(const nfe::TNFe* ANFe) {
  const nfe::TInfEventoCollection* eventos = Eventos(*this);
  if (eventos == nullptr) return;
  const bool comNota = ANFe != nullptr || NotasCarregadas(*this) == 0;
  for (int i = 0; i < eventos->Count(); ++i) {
    const nfe::TInfEventoCollectionItem& e = eventos->Items(i);
    TfrlDANFeEventoRL::Imprimir(*this, e, comNota ? ANFe : NotaDoEvento(*this, e));
  }
}

void TRUViNFeDANFeRL::ImprimirEVENTOPDF(const nfe::TNFe* ANFe) {
  SetArquivoPDF("");
  const nfe::TInfEventoCollection* eventos = Eventos(*this);
  if (eventos == nullptr) return;
  const bool comNota = ANFe != nullptr || NotasCarregadas(*this) == 0;
  std::string nomes;
  for (int i = 0; i < eventos->Count(); ++i) {
    const nfe::TInfEventoCollectionItem& e = eventos->Items(i);
    const std::string arquivo = NomeArquivoPDF(e.InfEvento.id, "-procEventoNFe.pdf");
    TfrlDANFeEventoRL::SalvarPDF(*this, e, comNota ? ANFe : NotaDoEvento(*this, e), arquivo);
    if (!nomes.empty()) nomes += "\r\n";
    nomes += arquivo;
    SetArquivoPDF(nomes);
  }
}

void TRUViNFeDANFeRL::ImprimirEVENTOPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) {
  const nfe::TInfEventoCollection* eventos = Eventos(*this);
  if (eventos == nullptr || eventos->Count() == 0) return;
  if (ANFe == nullptr) {
    // With no note loaded each event goes alone, as it would with notes that do not pair.
    for (int i = 0; i < eventos->Count(); ++i) {
      const nfe::TInfEventoCollectionItem& e = eventos->Items(i);
      TfrlDANFeEventoRL::SalvarPDF(*this, e, NotaDoEvento(*this, e), AStream);
    }
    return;
  }
  const std::string chave = dfe::ChaveSemPrefixo(ANFe->infNFe.ID);
  for (int i = 0; i < eventos->Count(); ++i) {
    const nfe::TInfEventoCollectionItem& e = eventos->Items(i);
    if (dfe::ChaveSemPrefixo(e.InfEvento.chNFe) == chave) {
      TfrlDANFeEventoRL::SalvarPDF(*this, e, ANFe, AStream);
      return;
    }
  }
  TfrlDANFeEventoRL::SalvarPDF(*this, eventos->Items(0), nullptr, AStream);
}

void TRUViNFeDANFeRL::ImprimirINUTILIZACAO(const nfe::TNFe* ANFe) {
  TfrmNFeDAInutRL::Imprimir(*this, ComponenteRl(*this).InutNFe(), ANFe);
}

void TRUViNFeDANFeRL::ImprimirINUTILIZACAOPDF(const nfe::TNFe* ANFe) {
  const nfe::TinutNFe& inut = ComponenteRl(*this).InutNFe();
  const std::string arquivo = NomeArquivoPDF(inut.ID, "-procInutNFe.pdf");
  SetArquivoPDF(arquivo);
  TfrmNFeDAInutRL::SalvarPDF(*this, inut, ANFe, arquivo);
}

void TRUViNFeDANFeRL::ImprimirINUTILIZACAOPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) {
  TfrmNFeDAInutRL::SalvarPDF(*this, ComponenteRl(*this).InutNFe(), ANFe, AStream);
}

}  // namespace printing
