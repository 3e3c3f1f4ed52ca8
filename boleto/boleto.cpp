#include "boleto/boleto.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/bancos.h"
#include "boleto/cnab.h"
#include "platform/brasil/documentos.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

// --- TRUViBanco -------------------------------------------------------------------------

TRUViBanco::TRUViBanco(TRUViBoleto& owner) : owner_(&owner) {}
TRUViBanco::~TRUViBanco() = default;

void TRUViBanco::SetTipoCobranca(TRUViTipoCobranca tipo) {
  if (tipo == tipoCobranca_ && (layout_ || tipo == cobNenhum)) return;
  std::unique_ptr<TRUViBancoClass> novo;
  if (tipo != cobNenhum) novo = CriarLayout(tipo, *this);
  if (layout_ && localPagamento_ == layout_->GetLocalPagamento()) localPagamento_.clear();
  layout_ = std::move(novo);
  tipoCobranca_ = tipo;
}

TRUViBancoClass& TRUViBanco::Layout() const {
  if (!layout_) throw ERUViBoleto("Tipo de cobrança não definido para o banco do boleto");
  return *layout_;
}

std::string TRUViBanco::LocalPagamento() const {
  if (!localPagamento_.empty() || !layout_) return localPagamento_;
  return layout_->GetLocalPagamento();
}

// --- TRUViCedente -----------------------------------------------------------------------

namespace {

// A numeric text other than zero is stored as its number zero-filled on the left to n (a
// longer number is kept whole); anything else as given.
std::string NumeroComZeros(const std::string& v, int n) {
  const std::string t = rtl::Trim(v);
  const std::string numero = SemZerosEsquerda(t);
  if (!rtl::StrIsNumber(t) || numero.empty()) return v;
  return static_cast<int>(numero.size()) >= n ? numero : std::string(n - numero.size(), '0') + numero;
}

std::string Mascara(const std::string& digitos, const char* mascara) {
  std::string out;
  std::size_t i = 0;
  for (const char* m = mascara; *m; ++m) out += *m == '#' ? digitos[i++] : *m;
  return out;
}

}  // namespace

void TRUViCedente::SetAgencia(const std::string& v) {
  agencia_ = NumeroComZeros(v, owner_->Banco().TamanhoAgencia());
}

void TRUViCedente::SetConta(const std::string& v) {
  conta_ = NumeroComZeros(v, owner_->Banco().TamanhoConta());
}

void TRUViCedente::SetCNPJCPF(const std::string& v) {
  const std::string doc = rtl::UpperCase(rtl::OnlyAlphaNum(v));
  if (doc.empty()) {
    cnpjcpf_.clear();
    return;
  }
  if (TipoInscricao == pFisica || doc.size() == 11) {
    const std::string cpf = rtl::RightStr(ZerosEsquerda(doc, std::max<int>(11, doc.size())), 11);
    if (!brasil::CPFValido(cpf)) throw ERUViBoleto("CPF inválido: " + v);
    cnpjcpf_ = Mascara(cpf, "###.###.###-##");
  } else {
    const std::string cnpj = rtl::RightStr(ZerosEsquerda(doc, std::max<int>(14, doc.size())), 14);
    if (!brasil::CNPJValido(cnpj)) throw ERUViBoleto("CNPJ inválido: " + v);
    cnpjcpf_ = Mascara(cnpj, "##.###.###/####-##");
  }
}

// --- TRUViOcorrencia --------------------------------------------------------------------

std::string TRUViOcorrencia::Descricao() const {
  return owner_->Banco().TipoOcorrenciaToDescricao(Tipo);
}

std::string TRUViOcorrencia::CodigoBanco() const {
  return owner_->Banco().TipoOcorrenciaToCod(Tipo);
}

// --- TRUViTitulo ------------------------------------------------------------------------

TRUViTitulo::TRUViTitulo(TRUViBoleto& owner) : OcorrenciaOriginal(owner), owner_(&owner) {}

const std::string& TRUViTitulo::NossoNumero() {
  // The layouts whose size follows the carteira learn it from every read, as they do from
  // every write.
  owner_->Banco().Layout().CalcularTamMaximoNossoNumero(carteira_, nossoNumero_,
                                                        owner_->Cedente().Convenio);
  return nossoNumero_;
}

void TRUViTitulo::SetNossoNumero(const std::string& v) {
  const std::string digitos = rtl::OnlyNumber(v);
  const int n = owner_->Banco().Layout().CalcularTamMaximoNossoNumero(carteira_, digitos,
                                                                      owner_->Cedente().Convenio);
  if (static_cast<int>(digitos.size()) > n)
    throw ERUViBoleto("Tamanho Máximo do Nosso Número é: " + std::to_string(n));
  nossoNumero_ = ZerosEsquerda(digitos, n);
}

void TRUViTitulo::SetCarteira(const std::string& v) {
  carteira_ = NumeroComZeros(v, owner_->Banco().TamanhoCarteira());
}

void TRUViTitulo::SetCodigoMora(const std::string& v) {
  if (v == codigoMora_) return;
  const std::string& aceitos = owner_->Banco().Layout().CodigosMoraAceitos();
  if (v.empty() || aceitos.find(v) == std::string::npos || v.size() != 1)
    throw ERUViBoleto("Código de Mora/Juros informado não é permitido para este banco!");
  codigoMora_ = v;
}

namespace {

bool DiaUtil(rtl::TDateTime d) {
  const int dia = rtl::DayOfWeek(d);
  return dia != 1 && dia != 7;
}

// Weekdays after `de` up to and including `ate`.
int DiasUteisEntre(rtl::TDateTime de, rtl::TDateTime ate) {
  int dias = 0;
  for (rtl::TDateTime d = rtl::IncDay(rtl::DateOf(de), 1); d <= rtl::DateOf(ate); d = rtl::IncDay(d, 1))
    if (DiaUtil(d)) ++dias;
  return dias;
}

rtl::TDateTime SomarDias(rtl::TDateTime de, int dias, TRUViTipoDiasIntrucao tipo) {
  if (tipo != diUteis) return rtl::IncDay(de, dias);
  rtl::TDateTime d = de;
  for (int n = 0; n < dias;) {
    d = rtl::IncDay(d, 1);
    if (DiaUtil(d)) ++n;
  }
  return d;
}

void Recalcular(rtl::TDateTime vencimento, rtl::TDateTime& data, int& dias, TRUViTipoDiasIntrucao tipo) {
  if (data > 0)
    dias = tipo == diUteis ? DiasUteisEntre(vencimento, data)
                           : static_cast<int>(rtl::Trunc(rtl::DateOf(data)) - rtl::Trunc(rtl::DateOf(vencimento)));
  else if (dias > 0)
    data = SomarDias(vencimento, dias, tipo);
}

}  // namespace

void TRUViTitulo::SetVencimento(rtl::TDateTime v) {
  if (v == vencimento_) return;
  vencimento_ = v;
  if (v <= 0) return;
  Recalcular(v, DataProtesto, DiasDeProtesto, TipoDiasProtesto);
  Recalcular(v, DataNegativacao, DiasDeNegativacao, TipoDiasNegativacao);
}

void TRUViTitulo::SetValorDocumento(rtl::Currency v) { valorDocumento_ = rtl::RoundHalfEven(v, 2); }

// --- TListadeBoletos --------------------------------------------------------------------

TRUViTitulo& TListadeBoletos::operator[](int i) const {
  if (i < 0 || i >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *itens_[static_cast<std::size_t>(i)];
}

TRUViTitulo& TListadeBoletos::Add(TRUViBoleto& owner) {
  itens_.push_back(std::make_unique<TRUViTitulo>(owner));
  return *itens_.back();
}

// --- TRUViBoleto ------------------------------------------------------------------------

TRUViBoleto::TRUViBoleto()
    : banco_(std::make_unique<TRUViBanco>(*this)), cedente_(std::make_unique<TRUViCedente>(*this)) {}

TRUViBoleto::~TRUViBoleto() = default;

TRUViTipoCobranca TRUViBoleto::GetTipoCobranca(int numeroBanco, const std::string& carteira) {
  switch (numeroBanco) {
    case 3: return cobBancoDaAmazonia;
    case 4: return cobBancoDoNordeste;
    case 33:
    case 353: return cobSantander;
    case 21: return cobBanestes;
    case 25: return cobBancoAlfa;
    case 41: return cobBanrisul;
    case 47: return cobBanese;
    case 70: return cobBRB;
    case 77: return cobBancoInter;
    case 85: return cobBancoCECRED;
    case 89: return cobBancoCredisan;
    case 91: return cobUnicredRS;
    case 97: return cobCrediSIS;
    case 99: return cobUniprime;
    case 104: return cobCaixaEconomica;
    case 133: return cobBancoCresol;
    case 208: return cobBTGPactual;
    case 212: return cobBancoOriginal;
    case 218: return cobBS2;
    case 246: return cobBancoABCBrasil;
    // Bradesco's files; of its layouts only the Cresol cooperatives' one is built so far.
    case 237: return LayoutDisponivel(cobBradesco) ? cobBradesco : cobBancoCresolSCRS;
    case 310: return cobBancoVortx;
    case 389: return cobBancoMercantil;
    case 399: return cobHSBC;
    case 422: return cobBancoSafra;
    case 604: return cobBancoIndustrialBrasil;
    case 633: return cobBancoRendimento;
    case 643: return InteiroDef(carteira, 0) == 9 ? cobBancoPineBradesco : cobBancoPine;
    case 655: return cobBancoVotorantim;
    case 756: return cobBancoob;
    case 136: return cobUnicredES;
    case 274: return cobMoneyPlus;
    case 84: return cobUniprimeNortePR;
    case 322: return cobBancoSulcredi;
    case 336: return cobBancoC6;
    case 174: return cobBancoPefisa;
    case 224: return cobBancoFibra;
    case 707: return cobDaycoval;
    case 745: return cobCitiBank;
    case 403: return cobBancoCora;
    case 461: return cobBancoAsaas;
    case 107: return cobBancoBocomBBM;
    case 329: return cobBancoQITechSCD;
    case 457: return cobBancoUY3;
    case 637: {
      const int c = InteiroDef(carteira, 0);
      return c == 109 ? cobBancoSofisaItau : c == 121 ? cobBancoSofisa : cobBancoSofisaSantander;
    }
    default:
      throw ERUViBoleto("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: " +
                        std::to_string(numeroBanco));
  }
}

rtl::TDateTime TRUViBoleto::MomentoRemessa() const {
  if (momentoRemessa_ != 0) return momentoRemessa_;
  return DataGeracao != 0 ? DataGeracao : rtl::Now();
}

namespace {

// Holds the moment of one remittance while it is written.
class TMomentoRemessa {
public:
  TMomentoRemessa(rtl::TDateTime& destino, rtl::TDateTime valor) : destino_(destino) { destino_ = valor; }
  ~TMomentoRemessa() { destino_ = 0; }
  TMomentoRemessa(const TMomentoRemessa&) = delete;
  TMomentoRemessa& operator=(const TMomentoRemessa&) = delete;

private:
  rtl::TDateTime& destino_;
};

// "400", "400 ou 444".
std::string Larguras(std::span<const int> larguras) {
  std::string texto;
  for (const int l : larguras) texto += (texto.empty() ? "" : " ou ") + std::to_string(l);
  return texto;
}

}  // namespace

std::string TRUViBoleto::GerarRemessa(int numeroRemessa) {
  if (lista_.Count() == 0) throw ERUViBoleto("Lista de Boletos está vazia");
  TRUViBancoClass& layout = banco_->Layout();
  layout.EhObrigatorioAgencia();
  layout.EhObrigatorioAgenciaDV();
  layout.EhObrigatorioConta();
  layout.EhObrigatorioContaDV();
  layout.EhObrigatorioNomeBeneficiario();
  // Inter names its file after the remittance number, whatever name was set.
  if (layout.Numero() == 77) {
    NumeroArquivo = numeroRemessa;
    NomeArqRemessa.clear();
  }
  // The layout names the file (NomeArqRemessa inside DirArqRemessa, or a name of its own).
  const std::string arquivo = layout.CalcularNomeArquivoRemessa();
  if (!DirArqRemessa.empty() && !rtl::DirectoryExists(DirArqRemessa) &&
      (!rtl::ForceDirectories(DirArqRemessa) || !rtl::DirectoryExists(DirArqRemessa)))
    throw ERUViBoleto("Diretório inválido:\r\n" + DirArqRemessa);

  const TMomentoRemessa momento(momentoRemessa_, DataGeracao != 0 ? DataGeracao : rtl::Now());
  rtl::TStringList remessa;
  const bool cnab240 = LayoutRemessa == c240;
  if (cnab240) {
    remessa.Add(layout.GerarRegistroHeader240(numeroRemessa));
    for (int i = 0; i < lista_.Count(); ++i) remessa.Add(layout.GerarRegistroTransacao240(lista_[i]));
    remessa.Add(layout.GerarRegistroTrailler240(remessa));
  } else {
    layout.GerarRegistroHeader400(numeroRemessa, remessa);
    for (int i = 0; i < lista_.Count(); ++i) layout.GerarRegistroTransacao400(lista_[i], remessa);
    layout.GerarRegistroTrailler400(remessa);
  }

  // An entry may hold several records: the file's lines are the text split again.
  rtl::TStringList linhas;
  linhas.SetText(remessa.Text());
  const std::span<const int> larguras = layout.LargurasRegistro(LayoutRemessa);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(linhas.Count()) * (static_cast<std::size_t>(larguras.back()) + 2));
  for (int i = 0; i < linhas.Count(); ++i) {
    const std::string linha = rtl::Utf8ToCp1252(RemoveAcentosArqRemessa ? rtl::RemoveAccents(linhas[i]) : linhas[i]);
    if (std::find(larguras.begin(), larguras.end(), static_cast<int>(linha.size())) == larguras.end()) {
      throw ERUViBoleto("A linha " + std::to_string(i + 1) + " da remessa do " + layout.Nome() + " tem " +
                        std::to_string(linha.size()) + " caracteres; o leiaute CNAB " +
                        (cnab240 ? "240" : "400") + " pede " + Larguras(larguras));
    }
    bytes += linha;
    bytes += "\r\n";
  }
  // Written beside the target and renamed over it, so a failed write leaves no half file.
  const std::string temporario = arquivo + ".tmp";
  rtl::WriteFileBytes(temporario, bytes);
  std::error_code erro;
  std::filesystem::rename(temporario, arquivo, erro);
  if (erro) {
    rtl::DeleteFile(temporario);
    throw ERUViBoleto("Não foi possível gravar o arquivo de remessa " + arquivo + ": " + erro.message());
  }
  return arquivo;
}

void TRUViBoleto::LerRetorno() {
  if (rtl::Trim(NomeArqRetorno).empty()) throw ERUViBoleto("NomeArqRetorno deve ser informado.");
  std::string arquivo = NomeArqRetorno;
  if (!rtl::FileExists(arquivo)) arquivo = CaminhoArquivo(DirArqRetorno, NomeArqRetorno);
  if (!rtl::FileExists(arquivo)) throw ERUViBoleto("Arquivo não encontrado:\r\n" + arquivo);
  TLinhasRetorno linhas(rtl::ReadFileBytes(arquivo));
  lista_.Clear();
  AlertasRetorno.Clear();
  linhas.DescartarLinhasEmBrancoNoFim();
  if (linhas.Count() == 0)
    throw ERUViBoleto("O Arquivo de Retorno (" + NomeArqRetorno + ")\r\nestá vazio.\r\n Não há dados para processar");

  // A header of either width that lost its trailing blanks (or got some) is known by its
  // mark: "02RETORNO" at column 1 (400), "2" at column 143 (240).
  const std::string_view primeira = linhas[0];
  const std::string_view texto = primeira.substr(0, primeira.find_last_not_of(' ') + 1);
  TRUViLayoutRemessa layout;
  if (primeira.size() == 240 ||
      (primeira.size() != 400 && texto.size() <= 240 && texto.size() >= 143 && texto[142] == '2')) {
    if (Coluna(primeira, 143, 143) != "2")
      throw ERUViBoleto(NomeArqRetorno + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240 válido.");
    layout = c240;
  } else if (primeira.size() == 400 || (texto.size() <= 400 && texto.substr(0, 9) == "02RETORNO")) {
    if (texto.substr(0, 9) != "02RETORNO")
      throw ERUViBoleto(NomeArqRetorno + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400 válido.");
    layout = c400;
  } else {
    throw ERUViBoleto(NomeArqRetorno +
                      "\r\nNão é um arquivo de Retorno de cobrança CNAB240 ou CNAB400. Tamanho da linha inesperado.");
  }
  const std::string numero(layout == c240 ? Coluna(primeira, 1, 3) : Coluna(primeira, 77, 79));
  LayoutRemessa = layout;

  // The file's bank is the component's when it is its number, its correspondent's, or a
  // number that selects the same bank type (Santander answers as 033 or 353).
  const int banco = static_cast<int>(Inteiro(numero, 1, 3, -1));
  const TRUViBanco& b = *banco_;
  bool mesmoBanco = numero == rtl::IntToStrZero(b.Numero(), 3) ||
                    (b.NumeroCorrespondente() != 0 && numero == rtl::IntToStrZero(b.NumeroCorrespondente(), 3));
  if (!mesmoBanco && banco > 0) {
    try {
      mesmoBanco = GetTipoCobranca(banco) == b.TipoCobranca();
    } catch (const ERUViBoleto&) {
      mesmoBanco = false;  // a bank no layout here reads: not the component's
    }
  }
  if (!mesmoBanco) {
    if (!LeCedenteRetorno) throw ERUViBoleto("Arquivo de retorno de banco diferente do Cedente");
    // A bank of several arrangements (Sofisa) tells them apart by the carteira of the first detail.
    banco_->SetTipoCobranca(GetTipoCobranca(banco, linhas.Count() > 1 ? std::string(Coluna(linhas[1], 83, 85)) : "0"));
  }

  TRUViBancoClass& leiaute = banco_->Layout();
  const std::span<const int> larguras = leiaute.LargurasRegistro(layout);
  const int longa = linhas.AjustarLarguras(larguras);
  if (longa >= 0) {
    throw ERUViBoleto(NomeArqRetorno + "\r\nA linha " + std::to_string(longa + 1) + " do arquivo de retorno tem " +
                      std::to_string(linhas[longa].size()) + " caracteres e os registros CNAB " +
                      (layout == c240 ? "240" : "400") + " do " + leiaute.Nome() + " têm " + Larguras(larguras) +
                      ": o que passa deles não está em branco.");
  }
  // Every reader skips the last line as the trailer: a file cut before it would lose a record.
  const int ultima = linhas.Count() - 1;
  if (!leiaute.EhTrailerRetorno(linhas[ultima]))
    throw ERUViBoleto("Arquivo de retorno incompleto: " + NomeArqRetorno + "\r\nA última linha (" +
                      std::to_string(ultima + 1) + ") não é o trailer do arquivo; nenhum título foi lido.");
  if (layout == c240)
    leiaute.LerRetorno240(linhas);
  else
    leiaute.LerRetorno400(linhas);
}

// --- PIX --------------------------------------------------------------------------------

namespace {

// CRC-16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF), as the BR Code asks.
std::string CRC16(const std::string& dados) {
  std::uint16_t crc = 0xFFFF;
  for (const unsigned char c : dados) {
    crc ^= static_cast<std::uint16_t>(c << 8);
    for (int i = 0; i < 8; ++i)
      crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return rtl::IntToHex(crc, 4);
}

// One EMV field: id, two-digit length in bytes, value.
std::string Campo(const char* id, const std::string& valor) {
  return id + rtl::IntToStrZero(static_cast<int64_t>(valor.size()), 2) + valor;
}

// Names and cities go as plain ASCII, cut to their field's width.
std::string TextoEMV(const std::string& s, int largura) {
  return rtl::Copy(rtl::Trim(rtl::RemoveAccents(s)), 1, largura);
}

}  // namespace

void TRUViBoletoPIXQRCode::PIXQRCodeDinamico(const std::string& aUrl, const std::string& aTxId,
                                             TRUViTitulo& titulo) {
  if (rtl::Trim(aUrl).empty() || rtl::Trim(aTxId).empty())
    throw ERUViBoleto("URL e TXID é obrigatório!");
  const TRUViCedente& cedente = titulo.RUViBoleto().Cedente();
  std::string local = rtl::Trim(aUrl);
  if (rtl::StartsText("https://", local)) local = local.substr(8);
  std::string emvTexto = Campo("00", "01") + Campo("01", "12") +
                         Campo("26", Campo("00", "br.gov.bcb.pix") + Campo("25", local)) +
                         Campo("52", "0000") + Campo("53", "986") + Campo("58", "BR") +
                         Campo("59", TextoEMV(cedente.NomeCedente, 25)) +
                         Campo("60", TextoEMV(cedente.Cidade, 15));
  const std::string cep = rtl::OnlyNumber(cedente.CEP);
  if (!cep.empty()) emvTexto += Campo("61", cep.substr(0, 8));
  emvTexto += Campo("62", Campo("05", "***")) + "6304";
  url = aUrl;
  txId = aTxId;
  emv = emvTexto + CRC16(emvTexto);
}

}  // namespace boleto
