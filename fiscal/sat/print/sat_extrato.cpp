#include "fiscal/sat/print/sat_extrato.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_canc.h"
#include "fiscal/sat/sat.h"
#include "fiscal/sat/sat_class.h"
#include "platform/rtl/strings.h"

namespace sat {

namespace {

bool Continuacao(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of the n-th code point (the size when fewer).
std::size_t Deslocamento(const std::string& s, int n) {
  std::size_t i = 0;
  int k = 0;
  while (i < s.size() && k < n) {
    ++i;
    while (i < s.size() && Continuacao(static_cast<unsigned char>(s[i]))) ++i;
    ++k;
  }
  return i;
}

std::string Cortar(const std::string& s, int n) { return s.substr(0, Deslocamento(s, n)); }

}  // namespace

int Caracteres(const std::string& texto) {
  int n = 0;
  for (unsigned char c : texto)
    if (!Continuacao(c)) ++n;
  return n;
}

std::string MensagemAppQRCode(int cUF) {
  return cUF == 35 ? "Consulte o QR Code pelo aplicativo  \"De olho na nota\", disponível na "
                     "AppStore (Apple) e PlayStore (Android)"
                   : "Consulte o QR Code pelo aplicativo  \"Sua Nota Tem Valor\", disponível na "
                     "AppStore (Apple) e PlayStore (Android)";
}

TRUViSATExtratoClass::TRUViSATExtratoClass() { FormularioContinuo = true; }

TRUViSATExtratoClass::~TRUViSATExtratoClass() {
  if (sat_) {
    TRUViSAT* s = sat_;
    sat_ = nullptr;
    if (s->Extrato() == this) s->SetExtrato(nullptr);
  }
}

void TRUViSATExtratoClass::SetRUViSAT(TRUViSAT* sat) {
  if (sat == sat_) return;
  TRUViSAT* antigo = sat_;
  sat_ = sat;
  if (antigo && antigo->Extrato() == this) antigo->SetExtrato(nullptr);
  if (sat) sat->SetExtrato(this);
}

void TRUViSATExtratoClass::EscolherCFe(TCFe* ACFe) {
  if (ACFe) {
    cfe_ = ACFe;
  } else {
    if (!sat_) throw rtl::Exception("Componente RUViSAT não atribuído");
    cfe_ = &sat_->CFe();
  }
  TRUViSATExtratoClass* dono = sat_ && sat_->Extrato() ? sat_->Extrato() : this;
  if (dono->MsgAppQRCode.empty()) MsgAppQRCode = MensagemAppQRCode(cfe_->ide.cUF);
}

void TRUViSATExtratoClass::EscolherCFeCanc(TCFeCanc* ACFeCanc) {
  if (ACFeCanc) {
    cfeCanc_ = ACFeCanc;
  } else {
    if (!sat_) throw rtl::Exception("Componente RUViSAT não atribuído");
    cfeCanc_ = &sat_->CFeCanc();
  }
}

namespace {

// A receipt names the document by its key: a sale the device has not authorised has none,
// and its receipt would pass for a fiscal one.
bool TemChaveExtrato(const std::string& id) { return rtl::OnlyNumber(id).size() == 44; }

}  // namespace

void TRUViSATExtratoClass::ImprimirExtrato(TCFe* ACFe) {
  EscolherCFe(ACFe);
  if (!TemChaveExtrato(cfe_->infCFe.ID)) throw ERUViSATErro(kVendaSemChave);
  layout_ = lCompleto;
}
void TRUViSATExtratoClass::ImprimirExtratoResumido(TCFe* ACFe) {
  EscolherCFe(ACFe);
  if (!TemChaveExtrato(cfe_->infCFe.ID)) throw ERUViSATErro(kVendaSemChave);
  layout_ = lResumido;
}
void TRUViSATExtratoClass::ImprimirExtratoCancelamento(TCFe* ACFe, TCFeCanc* ACFeCanc) {
  EscolherCFe(ACFe);
  EscolherCFeCanc(ACFeCanc);
  if (!TemChaveExtrato(cfeCanc_->infCFe.ID)) throw ERUViSATErro(kCancelamentoSemChave);
  layout_ = lCancelamento;
}
void TRUViSATExtratoClass::ImprimirExtrato(rtl::TStream& AStream, TCFe* ACFe) {
  TRUViSATExtratoClass::ImprimirExtrato(ACFe);
  stream_ = &AStream;
}
void TRUViSATExtratoClass::ImprimirExtratoResumido(rtl::TStream& AStream, TCFe* ACFe) {
  TRUViSATExtratoClass::ImprimirExtratoResumido(ACFe);
  stream_ = &AStream;
}
void TRUViSATExtratoClass::ImprimirExtratoCancelamento(rtl::TStream& AStream, TCFe* ACFe,
                                                       TCFeCanc* ACFeCanc) {
  TRUViSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
  stream_ = &AStream;
}

std::string TRUViSATExtratoClass::CalcularConteudoQRCode(const std::string& ID,
                                                         rtl::TDateTime dEmi_hEmi, double Valor,
                                                         const std::string& CNPJCPF,
                                                         const std::string& assinaturaQRCODE) const {
  char valor[64];
  std::snprintf(valor, sizeof valor, "%.2f", Valor + (Valor >= 0 ? 1e-9 : -1e-9));
  return ID + "|" + rtl::FormatDateTime("yyyymmddhhnnss", dEmi_hEmi) + "|" + valor + "|" +
         rtl::Trim(CNPJCPF) + "|" + assinaturaQRCODE;
}

std::string TRUViSATExtratoClass::MontarCaminhoPDF(const std::string& pasta) {
  std::string p = rtl::Trim(pasta);
  if (!p.empty() && p.back() != '/') p += '/';
  return p + "SAT";
}

TRUViSATExtratoReportClass::TRUViSATExtratoReportClass() {
  MargemInferior = 4;
  MargemSuperior = 2;
  MargemEsquerda = 2;
  MargemDireita = 2;
}

// --- Formats ---------------------------------------------------------------------------------

std::string FormatarMascara(double v, const std::string& mascara) {
  return dfe::FormatarNumero(mascara.empty() ? ",0.00" : mascara, v);
}

std::string FormatarDataHoraCFe(rtl::TDateTime dt) {
  return rtl::FormatDateTime("dd/mm/yyyy - hh:nn:ss", dt);
}

std::string FormatarCNPJCFe(const std::string& cnpj) {
  return dfe::FormatarCNPJ(rtl::PadLeft(rtl::OnlyNumber(cnpj), 14, '0'));
}

std::string FormatarCPFCNPJCFe(const std::string& doc) {
  const std::string d = rtl::OnlyNumber(doc);
  if (d.size() == 11) return dfe::FormatarCPF(d);
  if (d.size() == 14) return dfe::FormatarCNPJ(d);
  return d;
}

std::string FormatarCEPCFe(int cep) {
  std::string d = std::to_string(cep < 0 ? -cep : cep);
  if (d.size() < 5)
    d = rtl::PadLeft(d, 5, '0') + "000";
  else if (d.size() == 5)
    d += "000";
  else
    d = rtl::PadLeft(d, 8, '0');
  return d.substr(0, 5) + "-" + d.substr(5, 3);
}

std::string FormatarSerieSAT(int nserie) {
  std::string d = rtl::PadLeft(std::to_string(nserie < 0 ? -nserie : nserie), 9, '0');
  if (d.size() > 9) d = d.substr(d.size() - 9);
  return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3);
}

std::string QuebrarLinhas(const std::string& texto, int colunas) {
  const std::string t = rtl::StringReplace(texto, "\r\n", "\n", rtl::rfReplaceAll);
  std::string saida;
  std::size_t inicio = 0;
  bool primeira = true;
  for (;;) {
    const std::size_t fim = t.find('\n', inicio);
    std::string linha = t.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
    if (!primeira) saida += '\n';
    primeira = false;
    bool primeiraParte = true;
    while (colunas > 0 && Caracteres(linha) > colunas) {
      std::string pedaco = Cortar(linha, colunas);
      const std::size_t branco = pedaco.rfind(' ');
      if (branco != std::string::npos && branco > 0) pedaco = pedaco.substr(0, branco + 1);
      saida += (primeiraParte ? "" : "\n") + pedaco;
      primeiraParte = false;
      linha = linha.substr(pedaco.size());
      while (!linha.empty() && linha[0] == ' ') linha.erase(0, 1);
    }
    saida += (primeiraParte ? "" : "\n") + linha;
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return saida;
}

std::string EspacarColunas(const std::string& texto, int largura) {
  std::string t = Cortar(texto, largura);
  const std::size_t barras = std::count(t.begin(), t.end(), '|');
  if (barras == 0) return PreencherDireita(t, largura);
  t = rtl::Trim(t);
  const int n = static_cast<int>(std::count(t.begin(), t.end(), '|'));
  if (n == 0) return PreencherDireita(t, largura);
  const int L = Caracteres(t);
  const int livre = largura + n - L;
  const int cada = livre > 0 ? livre / n : 0;
  int sobra = livre > 0 ? livre - n * cada : 0;
  std::string r;
  int barra = 0;
  for (char c : t) {
    if (c != '|') {
      r += c;
      continue;
    }
    ++barra;
    const bool extra = barra > n - sobra;
    r.append(static_cast<std::size_t>(cada + (extra ? 1 : 0)), ' ');
  }
  (void)sobra;
  return r;
}

std::string PreencherDireita(const std::string& texto, int n) {
  std::string t = Cortar(texto, n);
  const int falta = n - Caracteres(t);
  if (falta > 0) t.append(static_cast<std::size_t>(falta), ' ');
  return t;
}

std::string NeutralizarTags(const std::string& texto) {
  std::string r;
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    r += texto[i];
    if (texto[i] != '<' || i + 1 >= texto.size()) continue;
    const unsigned char c = static_cast<unsigned char>(texto[i + 1]);
    if (std::isalnum(c) || c == '_' || c == '/') r += ' ';
  }
  return r;
}

}  // namespace sat
