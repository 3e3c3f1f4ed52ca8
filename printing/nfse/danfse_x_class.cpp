#include "printing/nfse/danfse_x_class.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace printing {

namespace {

const std::string& OuXClass(const std::string& daNota, const std::string& configurado) {
  return daNota.empty() ? configurado : daNota;
}

}  // namespace

TRUViNFSeXDANFSeClass::TRUViNFSeXDANFSeClass() = default;

TRUViNFSeXDANFSeClass::~TRUViNFSeXDANFSeClass() {
  if (nfse_ != nullptr && nfse_->DANFSE() == this) nfse_->SetDANFSE(nullptr);
}

void TRUViNFSeXDANFSeClass::SetRUViNFSe(nfse::TRUViNFSeX* componente) {
  if (componente == nfse_) return;
  nfse::TRUViNFSeX* antigo = nfse_;
  nfse_ = componente;
  if (antigo != nullptr && antigo->DANFSE() == this) antigo->SetDANFSE(nullptr);
  if (componente != nullptr && componente->DANFSE() != this) componente->SetDANFSE(this);
}

nfse::TRUViNFSeX& TRUViNFSeXDANFSeClass::ExigirComponente() const {
  if (nfse_ == nullptr) throw nfse::ERUViNFSeException("Componente RUViNFSe não associado.");
  return *nfse_;
}

void TRUViNFSeXDANFSeClass::VisualizarDANFSe(const nfse::TNFSe*) {
  throw nfse::ERUViNFSeException("VisualizarDANFSe");
}

void TRUViNFSeXDANFSeClass::ImprimirDANFSe(const nfse::TNFSe*) {
  throw nfse::ERUViNFSeException("ImprimirDANFSe");
}

void TRUViNFSeXDANFSeClass::ImprimirDANFSePDF(const nfse::TNFSe*) {
  throw nfse::ERUViNFSeException("ImprimirDANFSePDF");
}

void TRUViNFSeXDANFSeClass::ImprimirDANFSePDF(rtl::TStream&, const nfse::TNFSe*) {
  throw nfse::ERUViNFSeException("ImprimirDANFSePDF");
}

void TRUViNFSeXDANFSeClass::AplicarDadosPrestador() {
  nfse::TRUViNFSeX& c = ExigirComponente();
  const nfse::TDadosPrestador& p = c.NotasFiscais().Items(0).NFSe().Prestador;
  const nfse::TEmitenteConfNFSe& e = c.Configuracoes().Geral().Emitente();
  const nfse::TDadosEmitente& d = e.DadosEmitente;
  Prestador.RazaoSocial = OuXClass(p.RazaoSocial, e.RazSocial);
  Prestador.CNPJ = OuXClass(p.IdentificacaoPrestador.CpfCnpj, e.CNPJ);
  Prestador.InscricaoMunicipal = OuXClass(p.IdentificacaoPrestador.InscricaoMunicipal, e.InscMun);
  Prestador.InscricaoEstadual = OuXClass(p.IdentificacaoPrestador.InscricaoEstadual, d.InscricaoEstadual);
  Prestador.NomeFantasia = OuXClass(p.NomeFantasia, d.NomeFantasia);
  Prestador.Endereco = OuXClass(p.Endereco.Endereco, d.Endereco);
  Prestador.Numero = OuXClass(p.Endereco.Numero, d.Numero);
  Prestador.Complemento = OuXClass(p.Endereco.Complemento, d.Complemento);
  Prestador.Bairro = OuXClass(p.Endereco.Bairro, d.Bairro);
  Prestador.CEP = OuXClass(p.Endereco.CEP, d.CEP);
  Prestador.UF = OuXClass(p.Endereco.UF, d.UF);
  Prestador.Municipio = OuXClass(p.Endereco.xMunicipio, d.Municipio);
  Prestador.CodigoMunicipio = OuXClass(p.Endereco.CodigoMunicipio, d.CodigoMunicipio);
  Prestador.Fone = OuXClass(p.Contato.Telefone, d.Telefone);
  Prestador.EMail = OuXClass(p.Contato.Email, d.Email);
}

void TRUViNFSeXDANFSeClass::SetDadosTomador(const nfse::TNFSe& NFSe) {
  const nfse::TDadosTomador& t = NFSe.Tomador;
  tomadorNota_.InscricaoEstadual = OuXClass(t.IdentificacaoTomador.InscricaoEstadual, Tomador.InscricaoEstadual);
  tomadorNota_.InscricaoMunicipal = OuXClass(t.IdentificacaoTomador.InscricaoMunicipal, Tomador.InscricaoMunicipal);
  tomadorNota_.Endereco = OuXClass(t.Endereco.Endereco, Tomador.Endereco);
  tomadorNota_.Complemento = OuXClass(t.Endereco.Complemento, Tomador.Complemento);
  tomadorNota_.Fone = OuXClass(t.Contato.Telefone, Tomador.Fone);
  tomadorNota_.Email = OuXClass(t.Contato.Email, Tomador.Email);
}

void TRUViNFSeXDANFSeClass::SetDadosTomador(int Idx) {
  SetDadosTomador(ExigirComponente().NotasFiscais().Items(Idx).NFSe());
}

std::string TRUViNFSeXDANFSeClass::MontarCaminhoPDF(const std::string& pasta) {
  if (nfse_ == nullptr || nfse_->NotasFiscais().Count() == 0) return pasta;
  const nfse::TNFSe& nota = nfse_->NotasFiscais().Items(0).NFSe();
  nfse::TArquivosConfNFSe& arquivos = nfse_->Configuracoes().Arquivos();
  const rtl::TDateTime data = arquivos.EmissaoPathNFSe() ? nota.DataEmissao : rtl::Now();
  const std::string literal = arquivos.AdicionarLiteral() ? nfse_->GetNomeModeloDFe() : "";
  const nfse::TIdentificacao& id = nota.Prestador.IdentificacaoPrestador;
  return arquivos.GetPath(pasta, literal, rtl::OnlyNumber(id.CpfCnpj),
                          rtl::OnlyNumber(id.InscricaoEstadual), data);
}

}  // namespace printing
