#include "boleto/bancos/banco_credisan.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences (columns 109-110); a code without a row reads as no occurrence.
constexpr TOcorrenciaBanco kOcorrenciasCredisan[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Confirmação de Entrada de Título"),
    Ocorrencia(3, toRetornoComandoRecusado, "03-Comando recusado"),
    Ocorrencia(4, toRetornoTransferenciaCarteiraEntrada, "04-Transferencia de Carteira - Entrada"),
    Ocorrencia(5, toRetornoLiquidadoSemRegistro, "05-Liquidado sem registro"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    Ocorrencia(9, toRetornoBaixaAutomatica, "09-Baixa de Título"),
    Ocorrencia(10, toRetornoBaixaSolicitada, "10-Baixa Solicitada"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Titulos em Ser"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Alteração de Vencimento do Titulo"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação de recebimento de instruções para protesto"),
    Ocorrencia(20, toRetornoDebitoEmConta, "20-Débito em Conta"),
    Ocorrencia(21, toRetornoNomeSacadoAlterado, "21-Alteração do Nome do Sacado"),
    Ocorrencia(22, toRetornoEnderecoSacadoAlterado, "22-Alteração do Endereço do Sacado"),
    Ocorrencia(23, toRetornoEntradaEmCartorio, "23-Encaminhamento para protesto"),
    Ocorrencia(24, toRetornoProtestoSustado, "24-Sustar Protesto"),
    Ocorrencia(25, toRetornoJurosDispensados, "25-Dispensar Juros"),
    Ocorrencia(26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"),
    Ocorrencia(27, toRetornoConfirmacaoAlteracaoJurosMora, "27-Confirmação de Alteração de Dados"),
    Ocorrencia(28, toRetornoManutencaoTituloVencido, "28-Manutenção de titulo vencido"),
    Ocorrencia(30, toRetornoAlteracaoDadosRejeitados, "30-Alteração de Dados Rejeitada"),
    Ocorrencia(96, toRetornoDespesasProtesto, "96-Despesas de Protesto"),
    Ocorrencia(97, toRetornoDespesasSustacaoProtesto, "97-Despesas de Sustação de Protesto"),
    Ocorrencia(98, toRetornoDebitoCustasAntecipadas, "98-Débito de Custas Antecipadas"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasCredisan{.Comum = kOcorrenciasCredisan};

// Movement codes of the detail (columns 109-110), written and read back.
constexpr TOcorrenciaBanco kMovimentosCredisan[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(3, toRemessaDebitarEmConta),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaAlterarControleParticipante),
    Ocorrencia(8, toRemessaAlterarNumeroControle),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaCancelarInstrucaoProtestoBaixa),
    Ocorrencia(11, toRemessaDispensarJuros),
    Ocorrencia(12, toRemessaAlterarNomeEnderecoSacado),
    Ocorrencia(30, toRemessaRecusaAlegacaoSacado),
    Ocorrencia(31, toRemessaOutrasOcorrencias),
    Ocorrencia(34, toRemessaBaixaporPagtoDiretoCedente),
};
constexpr TTabelaOcorrencias kTabelaMovimentosCredisan{
    .Comum = kMovimentosCredisan,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosCredisan{
    .Nome = "CREDISANCED",
    .Numero = 89,
    .Digito = 2,
    .TamanhoMaximoNossoNum = 7,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 1,
    .CodigosMoraAceitos = "2",
    .Ocorrencias = &kTabelaOcorrenciasCredisan,
    .MovimentosLidos = &kTabelaMovimentosCredisan,
    .MovimentosEscritos = &kTabelaMovimentosCredisan,
};

constexpr TEspecieBanco kEspeciesCredisan[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DR", "06"}, {"LC", "08"},
    {"WR", "09"}, {"CQ", "10"}, {"DS", "12"}, {"ND", "13"}, {"TM", "14"}, {"TS", "15"},
    {"FT", "18"}, {"AS", "20"}, {"ME", "21"}, {"PC", "22"}, {"OT", "99"},
};

// Detail (type 1), CNAB 400 — Credisan, "Cobrança CNAB 400"; columns 1-31 are the convênio
// layout's.
constexpr auto kDetalheCredisan400Resto = std::to_array<TCampoCnab>({
    {32, 37, '9', "Convênio"},
    {38, 62, 'X', "Uso da empresa"},
    {63, 73, '9', "Nosso número"},
    {74, 74, 'X', "Dígito do nosso número"},
    {75, 76, '9', "Número da parcela"},
    {77, 78, '9', "Grupo de valor"},
    {79, 81, 'X', "Brancos"},
    {82, 82, 'X', "Indicativo de sacador/avalista"},
    {83, 85, '9', "Código de emissão"},
    {86, 88, '9', "Variação da carteira"},
    {89, 89, '9', "Conta caução"},
    {90, 94, '9', "Código de responsabilidade"},
    {95, 95, '9', "Dígito do código de responsabilidade"},
    {96, 101, '9', "Número do borderô"},
    {102, 106, 'X', "Brancos"},
    {107, 108, '9', "Carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
    {143, 146, '9', "Agência cobradora"},
    {147, 147, '9', "Dígito da agência cobradora"},
    {148, 149, '9', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 158, '9', "Instrução 1"},
    {159, 160, '9', "Instrução 2"},
    {161, 166, '9', "Taxa de juros de mora ao mês"},
    {167, 172, '9', "Taxa de multa"},
    {173, 173, 'X', "Branco"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "CNPJ/CPF do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 311, 'X', "Endereço do sacado"},
    {312, 326, 'X', "Bairro do sacado"},
    {327, 334, 'B', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 391, 'X', "Mensagem ou sacador/avalista"},
    {392, 393, '9', "Dias para protesto ou negativação"},
    {394, 394, 'X', "Branco"},
    {395, 400, '9', "Número sequencial do registro"},
});
constexpr auto kDetalheCredisan400 = Juntar(kDetalheConvenio400Inicio, kDetalheCredisan400Resto);

constexpr TRegistroCnab kRegistrosCredisan[] = {
    {"Header", 400, Marca400('0'), kHeaderConvenio400},
    {"Detalhe", 400, Marca400('1'), kDetalheCredisan400},
    {"Trailer", 400, Marca400('9'), kTrailerConvenio400},
};

// The reader with the own number of 11 digits, or of 10 (LerNossoNumeroCompleto).
constexpr TLeituraRetorno400 kLeituraCredisan{
    .InicioCodigoCedente = 41, .FimCodigoCedente = 46, .InicioNumeroArquivo = 101, .FimNumeroArquivo = 107,
    .TiposDetalhe = "17", .InicioSeuNumero = 38, .ColunaMotivo = 81, .LiquidacaoComZeros = true,
    .InicioNossoNumero = 63, .FimNossoNumero = 73, .InicioValorRecebido = 254, .TamanhoNossoNumero = 11,
    .CedenteSempre = false, .ConvenioDoCodigo = true, .MotivoEm85e86 = true,
};
constexpr TLeituraRetorno400 kLeituraCredisanCompleto{
    .InicioCodigoCedente = 41, .FimCodigoCedente = 46, .InicioNumeroArquivo = 101, .FimNumeroArquivo = 107,
    .TiposDetalhe = "17", .InicioSeuNumero = 38, .ColunaMotivo = 81, .LiquidacaoComZeros = true,
    .InicioNossoNumero = 63, .FimNossoNumero = 72, .InicioValorRecebido = 254, .TamanhoNossoNumero = 10,
    .CedenteSempre = false, .ConvenioDoCodigo = true, .MotivoEm85e86 = true,
};

// A percentage with four implied decimals, rounded to a whole number (half to even) so that no
// decimal separator of the locale reaches the file.
// The value is taken at six decimals of a ten-thousandth first, so that 2.12345, held in binary
// a trace above, rounds as the decimal it was written as.
std::string PercentualCredisan(double percentual) {
  return std::to_string(rtl::Round(rtl::RoundTo(static_cast<long double>(percentual) * 10000, -6)));
}

// The guarantor with its document, or the first message line, which takes its place.
std::string MensagemCredisan(const TRUViTitulo& titulo) {
  const TRUViSacadoAvalista& a = titulo.Sacado.SacadoAvalista;
  std::string texto;
  if (!a.CNPJCPF.empty()) {
    texto = a.Pessoa == pJuridica ? rtl::UTF8Copy(a.NomeAvalista, 1, 21) + " CNPJ" + a.CNPJCPF
                                  : rtl::UTF8Copy(a.NomeAvalista, 1, 25) + " CPF" + a.CNPJCPF;
  }
  if (titulo.Mensagem.Count() > 0) texto = titulo.Mensagem[0];
  return texto;
}

[[noreturn]] void Cnab240Credisan() { throw rtl::Exception("Não permitido para o layout deste banco."); }

}  // namespace

TRUViBancoCredisan::TRUViBancoCredisan(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosCredisan) {}

std::span<const TRegistroCnab> TRUViBancoCredisan::RegistrosCnab() const { return kRegistrosCredisan; }

std::string TRUViBancoCredisan::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const int resto = RestoModulo11(titulo.NossoNumero(), true);
  return resto == 10 ? "X" : std::to_string(resto);
}

std::string TRUViBancoCredisan::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return NumeroDeDigitos(rtl::Trim(titulo.Carteira()), 1) + NumeroDeDigitos(rtl::Trim(c.Agencia()), 4) +
         NumeroDeDigitos(rtl::Trim(c.Modalidade), 2) + NumeroDeDigitos(rtl::Trim(c.Conta()), 7) +
         NumeroDeDigitos(titulo.NossoNumero(), 8) + NumeroDeDigitos(std::to_string(titulo.Parcela), 3);
}

std::string TRUViBancoCredisan::MontarCampoCarteira(TRUViTitulo& titulo) { return ZerosEsquerda(titulo.Carteira(), 2); }

std::string TRUViBancoCredisan::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return MontarCampoCarteira(titulo) + " / " + titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoCredisan::MontarCampoCodigoCedente(TRUViTitulo&) { return CampoAgenciaConta(Cedente()); }

std::string TRUViBancoCredisan::CalcularNomeArquivoRemessa() {
  const TRUViBoleto& boleto = Boleto();
  if (!rtl::Trim(boleto.NomeArqRemessa).empty()) return CaminhoArquivo(boleto.DirArqRemessa, boleto.NomeArqRemessa);
  const TRUViCedente& c = Cedente();
  const std::string base = CaminhoArquivo(boleto.DirArqRemessa, ZerosEsquerda(c.Conta(), 9) +
                                                                   ZerosEsquerda(c.ContaDigito, 1) +
                                                                   rtl::FormatDateTime("ddmmyyyy", Agora()));
  if (!rtl::FileExists(base + ".REM")) return base + ".REM";
  for (int n = 1; n <= 99; ++n) {
    const std::string nome = base + rtl::IntToStrZero(n, 2) + ".REM";
    if (!rtl::FileExists(nome)) return nome;
  }
  throw ERUViBoleto("Os arquivos de remessa " + base + ".REM e " + base + "01.REM a " + base +
                    "99.REM já existem: informe NomeArqRemessa para gerar outro");
}

std::string TRUViBancoCredisan::GerarRegistroHeader240(int) { Cnab240Credisan(); }
void TRUViBancoCredisan::LerRetorno240(const TLinhasRetorno&) { Cnab240Credisan(); }

void TRUViBancoCredisan::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosCredisan[0],
      {"0", "1", "REMESSA", "01", "COBRANÇA", rtl::RightStr(c.Agencia(), 4), DigitoOuZero(c.AgenciaDigito), c.Conta(),
       DigitoOuZero(c.ContaDigito), rtl::Trim(c.Convenio), fpNome, "089" + rtl::UpperCase(fpNome),
       DataCnab(Agora(), "ddmmyy"), std::to_string(numeroRemessa), "", "", "", "000001"})));
}

void TRUViBancoCredisan::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  if (titulo.CodigoMoraJuros != cjIsento && titulo.CodigoMoraJuros != cjTaxaMensal)
    throw rtl::Exception("Permitido somente Taxa Juros Mensal");
  if (titulo.CodigoMulta != cmIsento && titulo.CodigoMulta != cmPercentual)
    throw rtl::Exception("Permitido somente Taxa (Percentual) Multa Mensal");
  if (titulo.MultaValorFixo) throw rtl::Exception("Permitido somente Taxa Multa Mensal");

  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const bool clienteEmite = c.ResponEmissao == tbCliEmite;
  const TEspecieBanco* especie = ProcurarEspecie(kEspeciesCredisan, titulo.EspecieDoc);
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0) &&
                        rtl::DateOf(titulo.DataDesconto) > rtl::EncodeDate(2000, 1, 1);
  const int dias = titulo.DiasDeNegativacao > 0 ? titulo.DiasDeNegativacao : titulo.DiasDeProtesto;
  remessa.Add(MontarRegistro(
      kRegistrosCredisan[1],
      {"1", c.TipoInscricao == pFisica ? "01" : "02", ZerosEsquerda(Documento(c.CNPJCPF()), 14), c.Agencia(),
       c.AgenciaDigito, c.Conta(), c.ContaDigito, rtl::Trim(c.Convenio), titulo.SeuNumero,
       clienteEmite ? titulo.NossoNumero() : "0", clienteEmite ? CalcularDigitoVerificador(titulo) : "",
       std::to_string(titulo.Parcela), "00", "", s.SacadoAvalista.CNPJCPF.empty() ? "" : "A",
       clienteEmite ? "109" : "112", "0", "0", "0", "0", "0", "", titulo.Carteira(),
       MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome),
       titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "089",
       c.Agencia(), "0", especie ? especie->Codigo : "00", titulo.Aceite == atSim ? "A" : "N",
       DataCnab(titulo.DataDocumento, "ddmmyy"), rtl::Trim(titulo.Instrucao1), rtl::Trim(titulo.Instrucao2),
       PercentualCredisan(titulo.ValorMoraJuros), PercentualCredisan(titulo.PercentualMulta), "",
       desconto ? DataCnab(titulo.DataDesconto, "ddmmyy") : "0", Centavos(titulo.ValorDesconto),
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "00", ZerosEsquerda(Documento(s.CNPJCPF), 14),
       s.NomeSacado, rtl::Trim(s.Logradouro) + ", " + rtl::Trim(s.Numero) + ", " + rtl::Trim(s.Complemento),
       rtl::Trim(s.Bairro), rtl::OnlyNumber(s.CEP), rtl::Trim(s.Cidade), s.UF, MensagemCredisan(titulo),
       DiasCnab(titulo, dias, 2, titulo.DiasDeNegativacao > 0 ? "DiasDeNegativacao" : "DiasDeProtesto"), "",
       std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoCredisan::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(rtl::UpperCase(MontarRegistro(kRegistrosCredisan[2], {"9", "", std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoCredisan::ValidarDadosRetorno(const std::string& agencia, const std::string& conta,
                                             bool validaCodCedente, const std::string& cnpjcpf) {
  std::string digitos = conta;
  while (static_cast<int>(digitos.size()) > fpTamanhoConta && digitos.front() == '0') digitos.erase(0, 1);
  TRUViBancoClass::ValidarDadosRetorno(agencia, digitos, validaCodCedente, cnpjcpf);
}

void TRUViBancoCredisan::LerRetorno400(const TLinhasRetorno& retorno) {
  const TRestaurar<int> tamanho(fpTamanhoMaximoNossoNum);
  const TLeituraRetorno400& leitura = Boleto().LerNossoNumeroCompleto ? kLeituraCredisanCompleto : kLeituraCredisan;
  fpTamanhoMaximoNossoNum = leitura.TamanhoNossoNumero;
  LerRetorno400Convenio(*this, retorno, leitura);
}

}  // namespace boleto
