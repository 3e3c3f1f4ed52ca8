#include "fiscal/sat/sat_class.h"

#include <dlfcn.h>

#include <cctype>

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/sat/sat.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace sat {

namespace {

bool SoDigitos(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

int InteiroOuZero(const std::string& s) {
  const std::string t = rtl::Trim(s);
  if (t.empty()) return 0;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return 0;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return 0;
    v = v * 10 + (t[i] - '0');
    if (v > 2147483647LL) return 0;
  }
  return static_cast<int>(t[0] == '-' ? -v : v);
}

std::string SemSeparadoresFinais(const std::string& v) {
  std::string s = rtl::Trim(v);
  while (!s.empty() && (s.back() == '\\' || s.back() == '/')) s.pop_back();
  return s;
}

void Nivel(std::string& pasta, const std::string& parte) {
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  pasta += parte;
}

std::string Dois(int v) { return rtl::PadLeft(std::to_string(v), 2, '0'); }

}  // namespace

// --- The driver base ---------------------------------------------------------------------

TRUViSATClass::TRUViSATClass(TRUViSAT& owner) : fpOwner(owner) {}

TRUViSATClass::~TRUViSATClass() {
  // Only this class's release: a derived driver has released its own already.
  TRUViSATClass::UnLoadDLLFunctions();
}

void TRUViSATClass::LoadDLLFunctions() { ErroNaoImplementado("LoadDLLFunctions"); }

void TRUViSATClass::UnLoadDLLFunctions() {
  if (handle_) {
    dlclose(handle_);
    handle_ = nullptr;
  }
}

std::string TRUViSATClass::MensagemErroCarga(const std::string& nome, const std::string& lib) {
  return "Erro ao carregar a função: " + nome + " na Biblioteca: " + lib;
}

void TRUViSATClass::LoadDLLFunction(const std::string& nome, void*& ponteiro) {
  if (ponteiro) return;
  const std::string lib = fpOwner.NomeDLL();
  if (!handle_) {
    if (lib.find('/') != std::string::npos && !rtl::FileExists(lib))
      throw ERUViSATErro("Arquivo não encontrado: " + lib);
    handle_ = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* causa = dlerror();
      throw ERUViSATErro(MensagemErroCarga(nome, lib) + (causa ? std::string(" (") + causa + ")" : ""));
    }
  }
  dlerror();
  void* endereco = dlsym(handle_, nome.c_str());
  if (!endereco) throw ERUViSATErro(MensagemErroCarga(nome, lib));
  ponteiro = endereco;
}

void TRUViSATClass::ErroNaoImplementado(const std::string& nome) const {
  throw ERUViSATErro("Procedure: " + nome + " \r\n não implementada para o SAT: " + ModeloStr() +
                     "\r\n\r\nAjude no desenvolvimento do RUViSAT. \r\n"
                     "Acesse nosso Forum em: https://forum.ruvi.example/");
}

std::string TRUViSATClass::AssociarAssinatura(const std::string&, const std::string&) {
  ErroNaoImplementado("AssociarAssinatura");
}
std::string TRUViSATClass::AtivarSAT(int, const std::string&, int) { ErroNaoImplementado("AtivarSAT"); }
std::string TRUViSATClass::AtualizarSoftwareSAT() { ErroNaoImplementado("AtualizarSoftwareSAT"); }
std::string TRUViSATClass::BloquearSAT() { ErroNaoImplementado("BloquearSAT"); }
std::string TRUViSATClass::CancelarUltimaVenda(const std::string&, const std::string&) {
  ErroNaoImplementado("CancelarUltimaVenda");
}
std::string TRUViSATClass::ComunicarCertificadoICPBRASIL(const std::string&) {
  ErroNaoImplementado("ComunicarCertificadoICPBRASIL");
}
std::string TRUViSATClass::ConfigurarInterfaceDeRede(const std::string&) {
  ErroNaoImplementado("ConfigurarInterfaceDeRede");
}
std::string TRUViSATClass::ConsultarNumeroSessao(int) { ErroNaoImplementado("ConsultarNumeroSessao"); }
std::string TRUViSATClass::ConsultarSAT() { ErroNaoImplementado("ConsultarSAT"); }
std::string TRUViSATClass::ConsultarStatusOperacional() {
  ErroNaoImplementado("ConsultarStatusOperacional");
}
std::string TRUViSATClass::DesbloquearSAT() { ErroNaoImplementado("DesbloquearSAT"); }
std::string TRUViSATClass::EnviarDadosVenda(const std::string&) { ErroNaoImplementado("EnviarDadosVenda"); }
std::string TRUViSATClass::ExtrairLogs() { ErroNaoImplementado("ExtrairLogs"); }
std::string TRUViSATClass::TesteFimAFim(const std::string&) { ErroNaoImplementado("TesteFimAFim"); }
std::string TRUViSATClass::TrocarCodigoDeAtivacao(const std::string&, int, const std::string&) {
  ErroNaoImplementado("TrocarCodigoDeAtivacao");
}
std::string TRUViSATClass::ConsultarUltimaSessaoFiscal() {
  ErroNaoImplementado("ConsultarUltimaSessaoFiscal");
}

// --- Configuration -------------------------------------------------------------------------

TRUViSATConfig::TRUViSATConfig(TRUViSAT& owner) : owner_(owner) { Clear(); }

void TRUViSATConfig::Clear() {
  infCFe_versaoDadosEnt = 0.07;
  ide_CNPJ.clear();
  ide_numeroCaixa = 0;
  ide_tpAmb = dfe::taHomologacao;
  emit_CNPJ.clear();
  emit_IE.clear();
  emit_IM.clear();
  emit_cRegTrib = dfe::RTSimplesNacional;
  emit_cRegTribISSQN = dfe::RTISSMicroempresaMunicipal;
  emit_indRatISSQN = dfe::irSim;
  ArqSchema.clear();
  xmlSignLib_ = dfe::xsNone;
}

void TRUViSATConfig::SetEhUTF8(bool valor) {
  if (valor)
    paginaDeCodigo_ = 65001;
  else if (paginaDeCodigo_ == 65001)
    paginaDeCodigo_ = 0;
}

void TRUViSATConfig::SetXmlSignLib(dfe::TSSLXmlSignLib valor) {
  owner_.SSL().SetSSLXmlSignLib(valor);
  xmlSignLib_ = valor;
}

TRUViSATConfigArquivos::TRUViSATConfigArquivos(TRUViSAT& owner) : owner_(owner) { Clear(); }

void TRUViSATConfigArquivos::Clear() {
  venda_.clear();
  canc_.clear();
  SalvarCFe = SalvarCFeCanc = SalvarEnvio = false;
  SepararPorCNPJ = SepararPorModelo = false;
  porMes_ = porDia_ = false;
  PrefixoArqCFe = "AD";
  PrefixoArqCFeCanc = "ADC";
}

void TRUViSATConfigArquivos::SetSepararPorMes(bool v) {
  porMes_ = v;
  if (!v) porDia_ = false;
}
void TRUViSATConfigArquivos::SetSepararPorDia(bool v) {
  porDia_ = v;
  if (v) porMes_ = true;
}

std::string TRUViSATConfigArquivos::PastaCFeVenda() {
  if (venda_.empty()) venda_ = rtl::ProgramPath() + "Vendas";
  return venda_;
}
void TRUViSATConfigArquivos::SetPastaCFeVenda(const std::string& v) { venda_ = SemSeparadoresFinais(v); }
std::string TRUViSATConfigArquivos::PastaCFeCancelamento() {
  if (canc_.empty()) canc_ = rtl::ProgramPath() + "Cancelamentos";
  return canc_;
}
void TRUViSATConfigArquivos::SetPastaCFeCancelamento(const std::string& v) {
  canc_ = SemSeparadoresFinais(v);
}
std::string TRUViSATConfigArquivos::PastaEnvio() {
  if (envio_.empty()) envio_ = rtl::ProgramPath() + "Enviado";
  return envio_;
}
void TRUViSATConfigArquivos::SetPastaEnvio(const std::string& v) { envio_ = SemSeparadoresFinais(v); }

std::string TRUViSATConfigArquivos::CalcPath(const std::string& APath, const std::string& CNPJ,
                                             rtl::TDateTime Data) {
  std::string pasta = APath.empty() ? PastaCFeVenda() : APath;
  std::string cnpj = CNPJ;
  if (SepararPorCNPJ) {
    cnpj = rtl::OnlyNumber(CNPJ);
    if (cnpj.empty()) cnpj = rtl::OnlyNumber(owner_.Config().emit_CNPJ);
    if (!cnpj.empty()) Nivel(pasta, cnpj);
  }
  if (SepararPorModelo) Nivel(pasta, owner_.GetNomeModeloCFe());
  if (SepararPorAno || porMes_ || porDia_) {
    if (Data == 0) Data = rtl::Now();
    int a = 0, m = 0, d = 0;
    rtl::DecodeDate(Data, a, m, d);
    const std::string ano = rtl::PadLeft(std::to_string(a), 4, '0');
    if (SepararPorAno) Nivel(pasta, ano);
    if (porMes_) {
      Nivel(pasta, SepararPorAno ? Dois(m) : ano + Dois(m));
      if (porDia_) Nivel(pasta, Dois(d));
    }
  }
  if (owner_.OnCalcPath) owner_.OnCalcPath(pasta, cnpj, Data);
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  return pasta;
}

// --- Answer and status ---------------------------------------------------------------------

void TRUViSATResposta::Clear() {
  numeroSessao = codigoDeRetorno = codigoDeErro = codigoSEFAZ = 0;
  mensagemRetorno.clear();
  mensagemSEFAZ.clear();
  RetornoLst.clear();
  retornoStr_.clear();
}

std::string TRUViSATResposta::Campo(std::size_t n) const {
  return n >= 1 && n <= RetornoLst.size() ? RetornoLst[n - 1] : std::string();
}

void TRUViSATResposta::SetRetornoStr(const std::string& valor) {
  Clear();
  retornoStr_ = valor;
  if (!valor.empty()) {
    std::size_t inicio = 0;
    for (;;) {
      const std::size_t p = valor.find('|', inicio);
      RetornoLst.push_back(valor.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio));
      if (p == std::string::npos) break;
      inicio = p + 1;
    }
  }
  const std::size_t n = RetornoLst.size();
  if (n > 1) {
    numeroSessao = InteiroOuZero(RetornoLst[0]);
    codigoDeRetorno = InteiroOuZero(RetornoLst[1]);
  }
  std::size_t i = 3;
  if (n >= 3) {
    const std::string f3 = rtl::Trim(RetornoLst[2]);
    if (f3.size() == 4 && SoDigitos(f3)) {
      codigoDeErro = InteiroOuZero(f3);
      i = 4;
    }
  }
  if (n > i + 1) {
    mensagemRetorno = rtl::Trim(RetornoLst[i - 1]);
    codigoSEFAZ = InteiroOuZero(RetornoLst[i]);
    mensagemSEFAZ = rtl::Trim(RetornoLst[i + 1]);
  } else {
    mensagemRetorno = valor;
  }
}

namespace {
const char* const kLan[] = {"CONECTADO", "NAO_CONECTADO"};
const char* const kBateria[] = {"ALTO", "MEDIO", "BAIXO"};
const char* const kEstado[] = {"DESBLOQUEADO", "BLOQUEIO_SEFAZ", "BLOQUEIO_CONTRIBUINTE",
                               "BLOQUEIO_AUTONOMO", "BLOQUEIO_DESATIVACAO"};
template <std::size_t N>
int Procurar(const char* const (&tabela)[N], const std::string& s) {
  const std::string u = rtl::UpperCase(s);
  for (std::size_t i = 0; i < N; ++i)
    if (u == tabela[i]) return static_cast<int>(i);
  return -1;
}
}  // namespace

std::string StatusLanToStr(TRUViSATStatusLan t) { return t >= 0 && t <= 1 ? kLan[t] : ""; }
std::string NivelBateriaToStr(TRUViSATNivelBateria t) { return t >= 0 && t <= 2 ? kBateria[t] : ""; }
std::string EstadoOperacaoToStr(TRUViSATEstadoOperacao t) {
  return t >= 0 && t <= 4 ? kEstado[t] : "";
}
TRUViSATStatusLan StrToStatusLan(bool&, const std::string& s) {
  return rtl::UpperCase(s) == "CONECTADO" ? lanCONECTADO : lanNAO_CONECTADO;
}
TRUViSATNivelBateria StrToNivelBateria(bool& ok, const std::string& s) {
  const int i = Procurar(kBateria, s);
  ok = i >= 0;
  return ok ? static_cast<TRUViSATNivelBateria>(i) : batALTO;
}
TRUViSATEstadoOperacao StrToEstadoOperacao(bool& ok, const std::string& s) {
  const int i = Procurar(kEstado, s);
  ok = i >= 0;
  return ok ? static_cast<TRUViSATEstadoOperacao>(i) : opDESBLOQUEADO;
}

rtl::TDateTime SATStrToDateTime(const std::string& s) {
  auto parte = [&](std::size_t p, std::size_t n) {
    return p < s.size() ? InteiroOuZero(s.substr(p, n)) : 0;
  };
  rtl::TDateTime data = 0, hora = 0;
  if (!rtl::TryEncodeDate(parte(0, 4), parte(4, 2), parte(6, 2), data)) return 0;
  if (!rtl::TryEncodeTime(parte(8, 2), parte(10, 2), parte(12, 2), 0, hora)) return 0;
  return data + hora;
}

}  // namespace sat
