// TRUViNFSeXDANFSeClass: the base of the printed forms of the NFS-e component TRUViNFSeX. It
// links both ways with the component (its RUViNFSe and the component's DANFSE name each
// other), holds what the DANFSe prints beside the note (city-hall header, other information,
// activity, cancelled and environment marks, logos), rebuilds the prestador data before
// every print from the first note and the component's issuer settings, and gives each
// printed note its tomador values (the note's own, else the configured ones). The print
// operations are refused here with their own name; a variant overrides them. One form, one
// thread; the component must outlive the link or clear it (its destruction does).
#pragma once

#include <string>

#include "fiscal/core/dfe_report.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex_danfse_class.h"

namespace nfse {
class TRUViNFSeX;
struct TNFSe;
}  // namespace nfse

namespace printing {

// The prestador as the layouts print it; every field but Logo is rebuilt at each print.
struct TPrestadorConfig {
  std::string RazaoSocial, NomeFantasia, InscricaoMunicipal, InscricaoEstadual, CNPJ, Endereco,
      Complemento, Municipio, UF, Fone, EMail;
  std::string Logo;  // a file name or the picture's bytes
  std::string Numero, CEP, Bairro, CodigoMunicipio;
};

// The tomador values printed where a note has none.
struct TTomadorConfig {
  std::string InscricaoEstadual, InscricaoMunicipal, Fone, Endereco, Complemento, Email;
};

class TRUViNFSeXDANFSeClass : public dfe::TRUViDFeReport, public nfse::TRUViNFSeXDANFSeClass {
public:
  TRUViNFSeXDANFSeClass();
  // Unlinks from the component.
  ~TRUViNFSeXDANFSeClass() override;

  virtual std::string ClassName() const { return "TRUViNFSeXDANFSeClass"; }

  // --- The link ---
  nfse::TRUViNFSeX* RUViNFSe() const override { return nfse_; }
  // The same component again changes nothing; otherwise the old one loses its DANFSE (when
  // it still names this form) and the new one's DANFSE becomes this form.
  void SetRUViNFSe(nfse::TRUViNFSeX* componente) override;

  // --- Settings ---
  nfse::TnfseProvedor Provedor() const override { return provedor_; }
  void SetProvedor(nfse::TnfseProvedor valor) override { provedor_ = valor; }
  nfse::TnfseSimNao Producao() const override { return producao_; }
  void SetProducao(nfse::TnfseSimNao valor) override { producao_ = valor; }
  std::string ArquivoPDF() const override { return dfe::TRUViDFeReport::ArquivoPDF(); }

  TTomadorConfig Tomador;
  std::string OutrasInformacaoesImp;
  std::string Prefeitura;  // the provider's line-break marker prints as a line break
  std::string Atividade;
  bool Cancelada = false;
  bool ImprimeCanhoto = false;
  nfse::TTipoDANFSE TipoDANFSE = nfse::tpGeral;  // tpPadraoNacional forces the national layout
  int TamanhoFonte = 6;                         // the template variant's
  bool FormatarNumeroDocumentoNFSe = true;      // the template variant's
  bool DataCompetenciaCompleta = false;
  std::string LogoNFSe;  // the national layout's second logo (file name or picture bytes)
  TPrestadorConfig Prestador;

  // --- Print operations (refused here: ERUViNFSeException with the operation's name) ---
  // A null note: every note of the linked component.
  virtual void VisualizarDANFSe(const nfse::TNFSe* NFSe);
  void ImprimirDANFSe(const nfse::TNFSe* NFSe) override;
  void ImprimirDANFSePDF(const nfse::TNFSe* NFSe) override;
  void ImprimirDANFSePDF(rtl::TStream& AStream, const nfse::TNFSe* NFSe) override;

  // Each field of Prestador but Logo from the first note of the linked component, or from
  // the component's issuer settings where the note's value is empty. The component's list
  // index error when it has no note; ERUViNFSeException "Componente RUViNFSe não associado."
  // without a component.
  void AplicarDadosPrestador();
  // The tomador values in force for the note (TomadorNota): the note's, else the
  // configured Tomador's, which stays as configured.
  void SetDadosTomador(const nfse::TNFSe& NFSe);
  void SetDadosTomador(int Idx);
  const TTomadorConfig& TomadorNota() const { return tomadorNota_; }

  // With a linked component holding a note: the component's folder builder on `pasta`,
  // the literal "NFSe" with AdicionarLiteral, the first note's prestador CNPJ and IE digits
  // and its emission date (with EmissaoPathNFSe; else now); the folder is created.
  std::string MontarCaminhoPDF(const std::string& pasta) override;

protected:
  nfse::TRUViNFSeX& ExigirComponente() const;

private:
  nfse::TRUViNFSeX* nfse_ = nullptr;
  nfse::TnfseProvedor provedor_ = nfse::proNenhum;
  nfse::TnfseSimNao producao_ = nfse::snSim;
  TTomadorConfig tomadorNota_;
};

}  // namespace printing
