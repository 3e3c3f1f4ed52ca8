#include "boleto/boleto.h"

#include <cstdint>

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/bancos.h"
#include "platform/brasil/documentos.h"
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

TRUViTipoCobranca TRUViBoleto::GetTipoCobranca(int numeroBanco, const std::string&) {
  struct TBancoNumero {
    int numero;
    TRUViTipoCobranca tipo;
  };
  static constexpr TBancoNumero kBancos[] = {
      {1, cobBancoDoBrasil},    {3, cobBancoDaAmazonia}, {4, cobBancoDoNordeste},
      {21, cobBanestes},        {33, cobSantander},      {41, cobBanrisul},
      {47, cobBanese},          {70, cobBRB},            {85, cobBancoCECRED},
      {91, cobUnicredRS},       {97, cobCrediSIS},       {99, cobUniprime},
      {104, cobCaixaEconomica}, {133, cobBancoCresol},   {136, cobUnicredES},
      {237, cobBradesco},       {389, cobBancoMercantil}, {399, cobHSBC},
      {422, cobBancoSafra},     {756, cobBancoob},
  };
  for (const TBancoNumero& b : kBancos)
    if (b.numero == numeroBanco) return b.tipo;
  throw ERUViBoleto("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: " +
                    std::to_string(numeroBanco));
}

std::string TRUViBoleto::GerarRemessa(int) {
  throw ERUViBoleto("Geração de arquivo de remessa CNAB não disponível");
}

void TRUViBoleto::LerRetorno() { throw ERUViBoleto("Leitura de arquivo de retorno CNAB não disponível"); }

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
