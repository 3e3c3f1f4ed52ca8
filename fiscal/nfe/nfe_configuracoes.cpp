#include "fiscal/nfe/nfe_configuracoes.h"

#include <memory>

#include "fiscal/core/dfe.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace {

bool TextoImprimivel(const std::string& s) {
  if (s.empty()) return false;
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E) return false;
  }
  return true;
}

// A security code is printable ASCII; a clear one read as Base64 and deciphered almost never
// is, which tells the two forms apart without a marker in the file.
std::string DecifrarCSC(const std::string& valor, const std::string& chave) {
  if (valor.empty() || chave.empty()) return valor;
  std::string bytes;
  try {
    bytes = rtl::DecodeBase64(valor);
  } catch (const rtl::EConvertError&) {
    return valor;
  }
  const std::string csc = dfe::CifraXor(bytes, chave);
  return TextoImprimivel(csc) ? csc : valor;
}

template <class E>
E LerOrdinal(const rtl::TMemIniFile& ini, const std::string& secao, const std::string& ident,
             E atual, E ultimo) {
  const int v = ini.ReadInteger(secao, ident, static_cast<int>(atual));
  if (v < 0 || v > static_cast<int>(ultimo)) return atual;
  return static_cast<E>(v);
}

}  // namespace

// --- TGeralConfNFe ------------------------------------------------------------------------

TGeralConfNFe::TGeralConfNFe(dfe::TConfiguracoes& configuracoes)
    : dfe::TGeralConf(configuracoes) {}

void TGeralConfNFe::SetModeloDF(TpcnModeloDF valor) {
  modeloDF_ = valor;
  modeloDFCodigo_ = rtl::StrToIntDef(ModeloDFToStr(valor), 0);
}

void TGeralConfNFe::SetIdCSC(const std::string& valor) {
  if (valor == idCSC_) return;
  const std::string numero = rtl::IntToStr(rtl::StrToIntDef(valor, 0));
  idCSC_ = numero.size() >= 6 ? numero.substr(0, 6) : rtl::PadLeft(numero, 6, '0');
}

void TGeralConfNFe::SetCSC(const std::string& valor) {
  if (valor == csc_) return;
  csc_ = rtl::Trim(valor);
}

void TGeralConfNFe::Assign(const dfe::TGeralConf& origem) {
  dfe::TGeralConf::Assign(origem);
  const auto* nfe = dynamic_cast<const TGeralConfNFe*>(&origem);
  if (nfe == nullptr) return;
  SetModeloDF(nfe->ModeloDF());
  SetVersaoDF(nfe->VersaoDF());
  SetAtualizarXMLCancelado(nfe->AtualizarXMLCancelado());
  SetIdCSC(nfe->IdCSC());
  SetCSC(nfe->CSC());
  SetVersaoQRCode(nfe->VersaoQRCode());
  SetCamposFatObrigatorios(nfe->CamposFatObrigatorios());
  SetForcarGerarTagRejeicao938(nfe->ForcarGerarTagRejeicao938());
  SetForcarGerarTagRejeicao906(nfe->ForcarGerarTagRejeicao906());
}

void TGeralConfNFe::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TGeralConf::GravarIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  ini.WriteString(s, "IdCSC", idCSC_);
  ini.WriteString(s, "CSC", dfe::CifrarParaIni(csc_, configuracoes_.ChaveCryptINI()));
  ini.WriteInteger(s, "ModeloDF", modeloDF_);
  ini.WriteInteger(s, "VersaoDF", versaoDF_);
  ini.WriteBool(s, "AtualizarXMLCancelado", atualizarXMLCancelado_);
  ini.WriteInteger(s, "VersaoQRCode", versaoQRCode_);
  ini.WriteBool(s, "CamposFatObrigatorios", camposFatObrigatorios_);
  ini.WriteInteger(s, "TagNT2018005", forcar938_);
  ini.WriteInteger(s, "ForcarGerarTagRejeicao906", forcar906_);
}

void TGeralConfNFe::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TGeralConf::LerIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  SetIdCSC(ini.ReadString(s, "IdCSC", idCSC_));
  if (ini.ValueExists(s, "CSC"))
    SetCSC(DecifrarCSC(ini.ReadString(s, "CSC", ""), configuracoes_.ChaveCryptINI()));
  SetModeloDF(LerOrdinal(ini, s, "ModeloDF", modeloDF_, moNFCe));
  SetVersaoDF(LerOrdinal(ini, s, "VersaoDF", versaoDF_, ve400));
  SetAtualizarXMLCancelado(ini.ReadBool(s, "AtualizarXMLCancelado", atualizarXMLCancelado_));
  SetVersaoQRCode(LerOrdinal(ini, s, "VersaoQRCode", versaoQRCode_, veqr300));
  SetCamposFatObrigatorios(ini.ReadBool(s, "CamposFatObrigatorios", camposFatObrigatorios_));
  SetForcarGerarTagRejeicao938(LerOrdinal(ini, s, "TagNT2018005", forcar938_, fgtSempre));
  SetForcarGerarTagRejeicao906(
      LerOrdinal(ini, s, "ForcarGerarTagRejeicao906", forcar906_, fgtSempre));
}

// --- TArquivosConfNFe ---------------------------------------------------------------------

TArquivosConfNFe::TArquivosConfNFe(dfe::TConfiguracoes& configuracoes)
    : dfe::TArquivosConf(configuracoes) {}

std::string TArquivosConfNFe::GetPathNFe(rtl::TDateTime data, const std::string& cnpj,
                                         const std::string& ie, int modelo) {
  std::string descricao;
  switch (modelo) {
    case 0: {
      const dfe::TRUViDFe* owner = configuracoes_.Owner();
      descricao = owner ? owner->GetNomeModeloDFe() : "NFe";
      break;
    }
    case 55: descricao = "NFe"; break;
    case 65: descricao = "NFCe"; break;
    default: break;
  }
  return GetPath(pathNFe_, descricao, cnpj, ie, data, descricao);
}

std::string TArquivosConfNFe::GetPathInu(const std::string& cnpj, const std::string& ie,
                                         const std::string& modelo) {
  return GetPath(pathInu_, "Inu", cnpj, ie, 0, modelo);
}

std::string TArquivosConfNFe::GetPathEvento(dfe::RODAdUzodOrurov tipoEvento,
                                            const std::string& cnpj, const std::string& ie,
                                            rtl::TDateTime data) {
  std::string caminho = GetPath(pathEvento_, "Evento", cnpj, ie, data, "");
  if (AdicionarLiteral()) {
    // An empty base stays relative, as GetPath's levels: never a folder under the root.
    if (!caminho.empty() && caminho.back() != rtl::PathDelim) caminho += rtl::PathDelim;
    caminho += dfe::TipoEventoToNome(tipoEvento);
    if (!rtl::ForceDirectories(caminho))
      throw rtl::EFCreateError("Cannot create folder \"" + caminho + "\"");
  }
  return caminho;
}

void TArquivosConfNFe::Assign(const dfe::TArquivosConf& origem) {
  dfe::TArquivosConf::Assign(origem);
  const auto* nfe = dynamic_cast<const TArquivosConfNFe*>(&origem);
  if (nfe == nullptr) return;
  SetEmissaoPathNFe(nfe->EmissaoPathNFe());
  SetSalvarEvento(nfe->SalvarEvento());
  SetSalvarApenasNFeProcessadas(nfe->SalvarApenasNFeProcessadas());
  SetNormatizarMunicipios(nfe->NormatizarMunicipios());
  SetPathNFe(nfe->PathNFe());
  SetPathInu(nfe->PathInu());
  SetPathEvento(nfe->PathEvento());
  SetPathArquivoMunicipios(nfe->PathArquivoMunicipios());
}

void TArquivosConfNFe::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TArquivosConf::GravarIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  ini.WriteBool(s, "SalvarEvento", salvarEvento_);
  ini.WriteBool(s, "SalvarApenasNFeProcessadas", salvarApenasNFeProcessadas_);
  ini.WriteBool(s, "EmissaoPathNFe", emissaoPathNFe_);
  ini.WriteBool(s, "NormatizarMunicipios", normatizarMunicipios_);
  ini.WriteString(s, "PathNFe", pathNFe_);
  ini.WriteString(s, "PathInu", pathInu_);
  ini.WriteString(s, "PathEvento", pathEvento_);
  ini.WriteString(s, "PathArquivoMunicipios", pathArquivoMunicipios_);
}

void TArquivosConfNFe::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TArquivosConf::LerIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  SetSalvarEvento(ini.ReadBool(s, "SalvarEvento", salvarEvento_));
  SetSalvarApenasNFeProcessadas(
      ini.ReadBool(s, "SalvarApenasNFeProcessadas", salvarApenasNFeProcessadas_));
  SetEmissaoPathNFe(ini.ReadBool(s, "EmissaoPathNFe", emissaoPathNFe_));
  SetNormatizarMunicipios(ini.ReadBool(s, "NormatizarMunicipios", normatizarMunicipios_));
  SetPathNFe(ini.ReadString(s, "PathNFe", pathNFe_));
  SetPathInu(ini.ReadString(s, "PathInu", pathInu_));
  SetPathEvento(ini.ReadString(s, "PathEvento", pathEvento_));
  SetPathArquivoMunicipios(ini.ReadString(s, "PathArquivoMunicipios", pathArquivoMunicipios_));
}

// --- TConfiguracoesNFe --------------------------------------------------------------------

namespace {

dfe::TFabricasConf FabricasNFe() {
  dfe::TFabricasConf f;
  f.Geral = [](dfe::TConfiguracoes& c) { return std::make_unique<TGeralConfNFe>(c); };
  f.Arquivos = [](dfe::TConfiguracoes& c) { return std::make_unique<TArquivosConfNFe>(c); };
  return f;
}

}  // namespace

TConfiguracoesNFe::TConfiguracoesNFe(dfe::TRUViDFe* owner)
    : dfe::TConfiguracoes(owner, "NFe", FabricasNFe()) {
  WebServices().SetResourceName("RUViNFeServicos");
}

TGeralConfNFe& TConfiguracoesNFe::Geral() {
  return static_cast<TGeralConfNFe&>(dfe::TConfiguracoes::Geral());
}

const TGeralConfNFe& TConfiguracoesNFe::Geral() const {
  return static_cast<const TGeralConfNFe&>(dfe::TConfiguracoes::Geral());
}

TArquivosConfNFe& TConfiguracoesNFe::Arquivos() {
  return static_cast<TArquivosConfNFe&>(dfe::TConfiguracoes::Arquivos());
}

const TArquivosConfNFe& TConfiguracoesNFe::Arquivos() const {
  return static_cast<const TArquivosConfNFe&>(dfe::TConfiguracoes::Arquivos());
}

}  // namespace nfe
